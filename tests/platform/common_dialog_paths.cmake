qz_test(platform.common_dialog_paths GUI SOURCES test_common_dialog_paths.cpp DEPS qz_platform)
