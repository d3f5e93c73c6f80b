qz_test(platform.layout_now GUI SOURCES test_layout_now.cpp DEPS qz_platform qz_testsupport_core)
