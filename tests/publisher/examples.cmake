qz_test(publisher.examples GUI SOURCES test_examples.cpp DEPS qz_publisher_core qz_receiver qz_testsupport_gui qz_testsupport_model)
# The shipped examples are checked against what the demo tool writes now.
add_dependencies(test_publisher_examples qz_stage_demo)
target_compile_definitions(test_publisher_examples PRIVATE QZ_STAGE_DEMO="$<TARGET_FILE:qz_stage_demo>")
