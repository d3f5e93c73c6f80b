qz_test(publisher.finder_windows GUI SOURCES test_finder_windows.cpp DEPS qz_publisher qz_testsupport_gui qz_testsupport_model Qt6::Test)
qz_test(publisher.name_box GUI SOURCES test_name_box.cpp DEPS qz_publisher qz_testsupport_gui qz_testsupport_model)
qz_test(publisher.filter_actions GUI SOURCES test_filter_actions.cpp DEPS qz_publisher qz_testsupport_gui qz_testsupport_model)
