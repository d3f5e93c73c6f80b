qz_test(publisher.window GUI SOURCES test_publisher_window.cpp DEPS qz_publisher qz_receiver_core qz_testsupport_gui qz_testsupport_model Qt6::Test)
