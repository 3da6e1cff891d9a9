target_link_libraries(bench_${n} PRIVATE kestrune_tower_stage)
target_link_libraries(bench_${n} PRIVATE kestrune_players)
