target_sources(bench_services_http_frame PRIVATE "${CMAKE_SOURCE_DIR}/tests/services/LocalHttpServer.cpp")
target_include_directories(bench_services_http_frame PRIVATE "${CMAKE_SOURCE_DIR}/tests/services")
target_link_libraries(bench_services_http_frame PRIVATE ke_services ke_engine PkgConfig::SDL2)
