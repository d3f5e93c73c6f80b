qz_test(shell.progress GUI SOURCES test_progress.cpp DEPS qz_shell)
