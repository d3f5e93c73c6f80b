qz_test(receiver.panel SOURCES test_panel.cpp DEPS qz_receiver_core qz_testsupport_core)
