qz_test(shell.about GUI SOURCES test_about.cpp DEPS qz_shell qz_model)
