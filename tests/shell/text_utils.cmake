qz_test(shell.text_utils SOURCES test_text_utils.cpp DEPS qz_shell_core)
