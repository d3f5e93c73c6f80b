qz_test(publisher.report SOURCES test_report.cpp DEPS qz_publisher_core qz_testsupport_core)
