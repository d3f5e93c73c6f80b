qz_test(model.answer_file SOURCES test_answer_file.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.answer_saving SOURCES test_answer_saving.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.answer_remote SOURCES test_answer_remote.cpp DEPS qz_model_core qz_platform qz_testsupport_core)
