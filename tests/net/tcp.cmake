qz_test(net.tcp_socket SOURCES test_tcp_socket.cpp DEPS qz_net_core qz_receiver_core qz_platform qz_testsupport_core)
