qz_test(net.upload SOURCES test_upload.cpp DEPS qz_net_core qz_receiver_core qz_testsupport_core)
qz_test(net.upload_loopback SOURCES test_upload_loopback.cpp DEPS qz_net_core qz_receiver_core qz_platform qz_testsupport_core)
