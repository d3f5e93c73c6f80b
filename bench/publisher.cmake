qz_bench(finder SOURCES bench_finder.cpp DEPS qz_publisher_core qz_testsupport_common)
qz_bench(names_import SOURCES bench_names_import.cpp DEPS qz_publisher_core)
if(QZ_BUILD_TESTS)
  # A folder among the temporary ones is refused with the reason, not filled with a gigabyte.
  add_test(NAME bench.finder_refuses_temporary_folder
    COMMAND bench_finder --folder=/tmp/qz-bench-finder)
  set_tests_properties(bench.finder_refuses_temporary_folder PROPERTIES
    ENVIRONMENT "TMPDIR=/tmp"
    PASS_REGULAR_EXPRESSION "/tmp/qz-bench-finder is a temporary folder or not writable")
endif()
