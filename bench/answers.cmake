qz_bench(answers SOURCES bench_answers.cpp DEPS qz_model_core qz_testsupport_common)
if(QZ_BUILD_TESTS)
  # A folder among the temporary ones is refused with the reason, not a crash.
  add_test(NAME bench.answers_refuses_temporary_folder
    COMMAND bench_answers --folder=/tmp/qz-bench-answers --benchmark_filter=SaveAnswerLocal)
  set_tests_properties(bench.answers_refuses_temporary_folder PROPERTIES
    ENVIRONMENT "TMPDIR=/tmp"
    PASS_REGULAR_EXPRESSION "/tmp/qz-bench-answers is a temporary folder or not writable")
endif()
