# Opening a large answer file in the Publisher and its core, the report and
# its CSV export, and the memory the open adds, beside a plain read and a
# read-and-walk floor of the same file and a plain write of the same bytes;
# prints the ratios.
qz_bench(analysis SOURCES bench_analysis.cpp DEPS qz_publisher Qt6::Test)
