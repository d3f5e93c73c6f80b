qz_test(publisher.unpack SOURCES test_unpack.cpp DEPS qz_publisher_core qz_testsupport_core)
