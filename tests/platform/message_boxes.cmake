qz_test(platform.message_boxes GUI SOURCES test_message_boxes.cpp DEPS qz_platform)
