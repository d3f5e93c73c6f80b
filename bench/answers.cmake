qz_bench(answers SOURCES bench_answers.cpp DEPS qz_model_core qz_testsupport_common)
