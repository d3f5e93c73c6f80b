qz_test(net.waits SOURCES test_waits.cpp DEPS qz_net_core qz_receiver_core qz_testsupport_core)
