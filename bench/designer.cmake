# The designer's screen list of 2,000 screens rebuilt and scrolled to its last
# row beside the same rebuild left at the top; prints the ratio of the two.
qz_bench(designer_list SOURCES bench_designer_list.cpp DEPS qz_designer)
