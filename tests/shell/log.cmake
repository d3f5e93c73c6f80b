qz_test(shell.log SOURCES test_log.cpp DEPS qz_shell_core)
