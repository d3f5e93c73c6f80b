qz_test(receiver.alerts GUI SOURCES test_alert_run.cpp DEPS qz_receiver qz_testsupport_gui qz_testsupport_model)
