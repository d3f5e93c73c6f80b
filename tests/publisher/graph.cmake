qz_test(publisher.score_graph SOURCES test_score_graph.cpp DEPS qz_publisher_core qz_testsupport_core)
qz_test(publisher.graph_window GUI SOURCES test_graph_window.cpp DEPS qz_publisher qz_testsupport_gui)
