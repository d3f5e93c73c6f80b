qz_test(receiver.keyboard GUI SOURCES test_keyboard.cpp DEPS qz_receiver qz_testsupport_gui qz_testsupport_model Qt6::Test)
