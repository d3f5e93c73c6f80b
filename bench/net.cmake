# Framed write and read over one loopback connection beside a raw loopback
# loop of the same bytes in sends of at most 4 KB; prints the ratios.
qz_bench(net_framing SOURCES bench_net_framing.cpp DEPS qz_net_core qz_platform_net qz_testsupport_common)
