qz_test(server.active_tests SOURCES test_active_tests.cpp DEPS qz_server_core qz_testsupport_model)
qz_test(server.protocol SOURCES test_server_protocol.cpp DEPS qz_server_core qz_testsupport_model)
qz_test(server.limits SOURCES test_server_limits.cpp DEPS qz_server_core qz_testsupport_model)
qz_test(server.web SOURCES test_web_responder.cpp DEPS qz_server_core qz_testsupport_model)
