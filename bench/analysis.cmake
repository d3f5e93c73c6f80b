# Opening a large answer file in the Publisher and its core, the report and
# its CSV export, and the peak memory, beside plain reads and writes of the
# same bytes; prints the ratios.
qz_bench(analysis SOURCES bench_analysis.cpp DEPS qz_publisher Qt6::Test)
