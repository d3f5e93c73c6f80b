qz_test(shell.settings_file SOURCES test_settings_file.cpp DEPS qz_shell_core)
