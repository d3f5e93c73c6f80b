# Importing 32,767 names and as many duplicates beside splitting the file;
# prints the ratio of the two.
qz_bench(names_import SOURCES bench_names_import.cpp DEPS qz_publisher_core)
