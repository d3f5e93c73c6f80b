qz_test(publisher.filters SOURCES test_filters.cpp DEPS qz_publisher_core qz_testsupport_core)
