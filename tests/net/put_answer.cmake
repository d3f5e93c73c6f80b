qz_test(net.put_answer SOURCES test_put_answer.cpp DEPS qz_net_core qz_testsupport_core)
