qz_test(platform.text_and_time SOURCES test_text_and_time.cpp DEPS qz_platform_core)
qz_test(platform.printer GUI SOURCES test_printer.cpp DEPS qz_platform)
qz_test(platform.problems SOURCES test_problems.cpp DEPS qz_platform_core qz_testsupport_core)
qz_test(platform.whole_file SOURCES test_whole_file.cpp DEPS qz_platform_core qz_testsupport_core)
