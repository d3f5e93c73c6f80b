qz_test(designer.config_dialog GUI SOURCES test_config_dialog.cpp DEPS qz_designer qz_testsupport_gui qz_testsupport_model Qt6::Test)
qz_test(designer.windows GUI SOURCES test_designer_windows.cpp DEPS qz_designer qz_testsupport_gui qz_testsupport_model Qt6::Test)
qz_test(designer.config_exchange SOURCES test_config_exchange.cpp DEPS qz_designer_core qz_testsupport_model)
