qz_test(publisher.screen_reader GUI SOURCES test_screen_reader.cpp DEPS qz_publisher qz_receiver_core qz_testsupport_gui qz_testsupport_model Qt6::Test)
