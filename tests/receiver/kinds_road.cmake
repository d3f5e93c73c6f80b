qz_test(receiver.kinds_road GUI SOURCES test_kinds_road.cpp DEPS qz_receiver qz_testsupport_gui qz_testsupport_model)
