# Plays committed saved games through the headless shell, one process per run.
add_dependencies(bench_${n} kestrune-headless)
target_compile_definitions(bench_${n} PRIVATE KESTRUNE_HEADLESS="$<TARGET_FILE:kestrune-headless>"
                                              KESTRUNE_BENCH_SAVES="${CMAKE_CURRENT_SOURCE_DIR}/saves")
