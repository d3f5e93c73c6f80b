qz_test(net.frames SOURCES test_frames.cpp DEPS qz_net_core qz_receiver_core qz_testsupport_core)
