qz_test(model.pictures SOURCES test_pictures.cpp DEPS qz_model_core qz_testsupport_core)
