qz_test(shell.switches SOURCES test_switches.cpp DEPS qz_shell_core)
