qz_test(shell.settings_store SOURCES test_settings_store.cpp DEPS qz_shell_core)
