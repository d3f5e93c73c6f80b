qz_test(shell.startup GUI SOURCES test_startup.cpp DEPS qz_shell qz_publisher qz_stage)
