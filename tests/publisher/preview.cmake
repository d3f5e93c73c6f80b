qz_test(publisher.preview GUI SOURCES test_preview.cpp DEPS qz_publisher qz_testsupport_gui qz_testsupport_model)
