qz_test(model.answer_file SOURCES test_answer_file.cpp DEPS qz_model_core qz_testsupport_model)
qz_test(model.answer_saving SOURCES test_answer_saving.cpp DEPS qz_model_core qz_receiver_core qz_server_core qz_testsupport_model)
qz_test(model.answer_remote SOURCES test_answer_remote.cpp DEPS qz_model_core qz_receiver_core qz_platform_net qz_testsupport_model)
qz_test(model.answer_dialog GUI SOURCES test_answer_dialog.cpp DEPS qz_model qz_receiver_core qz_server_core qz_testsupport_gui qz_testsupport_model)

# The reliability test starts separate writer processes.
add_executable(answer_writer ${CMAKE_CURRENT_LIST_DIR}/answer_writer.cpp)
target_link_libraries(answer_writer PRIVATE qz_model_core qz_receiver_core)
qz_warnings(answer_writer)
qz_test(model.answer_reliability TIMEOUT 300 SOURCES test_answer_reliability.cpp DEPS qz_model_core qz_testsupport_model)
target_compile_definitions(test_model_answer_reliability PRIVATE QZ_ANSWER_WRITER="$<TARGET_FILE:answer_writer>")
add_dependencies(test_model_answer_reliability answer_writer)
