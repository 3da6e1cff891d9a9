target_link_libraries(bench_widgets_label PRIVATE ke_widgets PkgConfig::SDL2 PkgConfig::SDL2_TTF)
