qz_test(publisher.report SOURCES test_report.cpp DEPS qz_publisher_core qz_testsupport_core)
qz_test(publisher.report_window GUI SOURCES test_report_window.cpp DEPS qz_publisher qz_testsupport_gui Qt6::Test)
qz_test(publisher.analysis_end_to_end GUI SOURCES test_analysis_end_to_end.cpp DEPS qz_publisher qz_receiver_core qz_testsupport_gui qz_testsupport_model)
