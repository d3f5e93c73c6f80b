qz_test(platform.forms GUI SOURCES test_forms.cpp DEPS qz_platform)
