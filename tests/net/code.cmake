qz_test(net.code SOURCES test_code.cpp DEPS qz_net_core qz_testsupport_core)
