qz_test(platform.keyboard_rules GUI SOURCES test_keyboard_rules.cpp DEPS qz_platform qz_testsupport_gui Qt6::Test)
