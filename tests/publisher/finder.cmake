qz_test(publisher.finder SOURCES test_finder.cpp DEPS qz_publisher_core qz_testsupport_core)
