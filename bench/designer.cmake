# The designer's screen list of 2,000 screens rebuilt, scrolled to its last
# row and left at the top, beside a plain list of the same rows; prints the
# ratios.
qz_bench(designer_list SOURCES bench_designer_list.cpp DEPS qz_designer)
