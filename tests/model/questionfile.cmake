qz_test(model.questionfile SOURCES test_question_file.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.hostile SOURCES test_hostile_files.cpp DEPS qz_model_core qz_testsupport_core)
