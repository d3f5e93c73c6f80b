qz_test(shell.placement GUI SOURCES test_placement.cpp DEPS qz_shell)
