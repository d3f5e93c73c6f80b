# The Publisher's file lists over three locations of 10,000 files, refreshed
# as its window does it, beside a plain listing of the same folders; prints
# the ratios.
qz_bench(publisher_lists SOURCES bench_publisher_lists.cpp DEPS qz_publisher qz_testsupport_common)
if(QZ_BUILD_TESTS)
  add_test(NAME bench.publisher_lists_refuses_temporary_folder
    COMMAND bench_publisher_lists --folder=/tmp/qz-bench-lists --benchmark_filter=Listing)
  set_tests_properties(bench.publisher_lists_refuses_temporary_folder PROPERTIES
    ENVIRONMENT "TMPDIR=/tmp;QT_QPA_PLATFORM=offscreen"
    PASS_REGULAR_EXPRESSION "/tmp/qz-bench-lists is a temporary folder or not writable")
endif()
