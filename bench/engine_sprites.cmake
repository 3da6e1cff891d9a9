# It also times raw SDL calls beside the engine's, so it talks to SDL itself.
target_link_libraries(bench_engine_sprites PRIVATE ke_engine PkgConfig::SDL2)
