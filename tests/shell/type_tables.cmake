qz_test(shell.type_tables SOURCES test_type_tables.cpp DEPS qz_shell_core qz_model_core)
