qz_test(platform.task_window GUI SOURCES test_task_window.cpp DEPS qz_platform Qt6::Test)
