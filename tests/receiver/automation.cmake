qz_test(receiver.automation GUI SOURCES test_automation_run.cpp DEPS qz_receiver qz_testsupport_gui qz_testsupport_model Qt6::Test)
