# The end-to-end test runs the question server in a process of its own.
add_executable(served_test_server ${CMAKE_CURRENT_LIST_DIR}/served_test_server.cpp)
target_link_libraries(served_test_server PRIVATE qz_publisher qz_shell)
qz_warnings(served_test_server)
qz_test(receiver.served_test GUI SOURCES test_served_test.cpp DEPS qz_receiver qz_testsupport_gui qz_testsupport_model)
target_compile_definitions(test_receiver_served_test PRIVATE QZ_SERVED_TEST_SERVER="$<TARGET_FILE:served_test_server>")
add_dependencies(test_receiver_served_test served_test_server)
