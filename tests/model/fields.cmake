qz_test(model.fields SOURCES test_fields.cpp test_binary_file.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.url SOURCES test_url.cpp DEPS qz_model_core)
qz_test(model.identifiers SOURCES test_identifiers.cpp DEPS qz_model_core qz_testsupport_core)
qz_test(model.how SOURCES test_how.cpp DEPS qz_model_core)
