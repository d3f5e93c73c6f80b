qz_test(publisher.names SOURCES test_names.cpp DEPS qz_publisher_core qz_testsupport_core)
