qz_test(stage.pictures_and_alerts GUI SOURCES test_picture_alert_stage.cpp DEPS qz_stage qz_testsupport_gui qz_testsupport_model Qt6::Test)
