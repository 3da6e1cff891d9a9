# A plain SDL window: the yardstick of the idle-window figure (bench/run-all).
target_link_libraries(bench_${n} PRIVATE PkgConfig::SDL2)
