qz_test(receiver.flow SOURCES test_flow.cpp DEPS qz_receiver_core qz_testsupport_core)
