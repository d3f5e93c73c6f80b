qz_bench(analysis SOURCES bench_analysis.cpp DEPS qz_publisher)
