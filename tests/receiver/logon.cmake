qz_test(receiver.logon SOURCES test_logon.cpp DEPS qz_receiver_core qz_testsupport_core)
