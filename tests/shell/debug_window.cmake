qz_test(shell.debug_window GUI SOURCES test_debug_window.cpp DEPS qz_shell)
