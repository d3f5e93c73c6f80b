# Every writer of both programs under a failing write and through a link.
qz_test(programs.failing_writes SOURCES test_failing_writes.cpp DEPS qz_publisher_core qz_receiver_core qz_server_core qz_testsupport_model)
