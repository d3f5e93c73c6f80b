qz_test(stage.rules SOURCES test_rules.cpp DEPS qz_stage_core qz_testsupport_core)
