qz_test(model.questionfile SOURCES test_question_file.cpp DEPS qz_model qz_testsupport_core)
qz_test(model.hostile SOURCES test_hostile_files.cpp DEPS qz_model qz_testsupport_core)
