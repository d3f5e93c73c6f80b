# The question server's requests from arbitrary peers over an in-memory network.
qz_fuzz(server_requests DEPS qz_server_core)
target_sources(fuzz_server_requests PRIVATE ${PROJECT_SOURCE_DIR}/testsupport/core/MemoryNet.cpp)
