qz_test(publisher.internet_mode GUI SOURCES test_internet_mode.cpp DEPS qz_publisher qz_testsupport_gui qz_testsupport_model Qt6::Test)
