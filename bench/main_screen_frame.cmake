# The main screen of a tower started as a shell starts it (TowerLaunch, platform/players).
target_link_libraries(bench_${n} PRIVATE kestrune_players benchmark::benchmark)
