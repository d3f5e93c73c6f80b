# Framed write and read over one loopback connection beside a plain send of
# the same bytes; prints the ratio of the two.
qz_bench(net_framing SOURCES bench_net_framing.cpp DEPS qz_net_core qz_platform_net qz_testsupport_common)
