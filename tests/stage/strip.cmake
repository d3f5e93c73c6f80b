qz_test(stage.status_strip GUI SOURCES test_status_strip.cpp DEPS qz_stage qz_testsupport_gui)
qz_test(stage.feedback GUI SOURCES test_feedback.cpp DEPS qz_stage qz_testsupport_gui)
