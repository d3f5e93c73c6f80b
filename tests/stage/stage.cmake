qz_test(stage.placed_items GUI SOURCES test_placed_items.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model)
qz_test(stage.window GUI SOURCES test_stage_window.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model)
