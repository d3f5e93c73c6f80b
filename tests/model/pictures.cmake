qz_test(model.pictures SOURCES test_pictures.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.user_alert SOURCES test_user_alert.cpp DEPS qz_model_core qz_testsupport_core)
