qz_test(stage.style_callers GUI SOURCES test_style_callers.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model)
