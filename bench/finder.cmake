# The published-test search over 1,000 one-megabyte tests beside listing them
# and reading 4 KB of each; prints the ratio of the two.
qz_bench(finder SOURCES bench_finder.cpp DEPS qz_publisher_core qz_testsupport_common)
if(QZ_BUILD_TESTS)
  # A folder among the temporary ones is refused with the reason, not filled with a gigabyte.
  add_test(NAME bench.finder_refuses_temporary_folder
    COMMAND bench_finder --folder=/tmp/qz-bench-finder)
  set_tests_properties(bench.finder_refuses_temporary_folder PROPERTIES
    ENVIRONMENT "TMPDIR=/tmp"
    PASS_REGULAR_EXPRESSION "/tmp/qz-bench-finder is a temporary folder or not writable")
endif()
