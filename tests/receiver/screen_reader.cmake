qz_test(receiver.screen_reader GUI SOURCES test_screen_reader.cpp DEPS qz_receiver qz_testsupport_gui qz_testsupport_model Qt6::Test)
