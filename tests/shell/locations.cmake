qz_test(shell.locations SOURCES test_locations.cpp DEPS qz_shell_core)
