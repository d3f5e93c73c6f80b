qz_test(stage.layout_drag GUI SOURCES test_layout_drag.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model Qt6::Test)
