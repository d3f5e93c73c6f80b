qz_bench(pictures SOURCES bench_pictures.cpp DEPS qz_model qz_testsupport_common)
