qz_test(platform.common_dialog GUI SOURCES test_common_dialog.cpp DEPS qz_platform)
