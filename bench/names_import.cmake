# Importing 32,767 names and as many duplicates beside a plain program that
# splits the file, folds case and removes duplicates; prints the ratio.
qz_bench(names_import SOURCES bench_names_import.cpp DEPS qz_publisher_core)
