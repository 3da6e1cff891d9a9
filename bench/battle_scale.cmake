target_link_libraries(bench_${n} PRIVATE kestrune_players)
