# The question server under 50, 200 and 500 learners on loopback beside a
# plain sender of the same bytes; prints the ratios and latencies.
if(NOT QZ_FUZZ)
  qz_bench(server SOURCES bench_server.cpp DEPS qz_server_core qz_testsupport_model)
endif()
