qz_test(stage.config_dialog GUI SOURCES test_config_dialog.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model Qt6::Test)
qz_test(stage.designer_windows GUI SOURCES test_designer_windows.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model Qt6::Test)
