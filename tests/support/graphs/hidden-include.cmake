# A graph the library_graph check must refuse: low.h includes a header of high, which low does
# not link (high links low).
set(KESTRUNE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(LIBS low high)
set(DEPS_high low)
set(FILES_low "${CMAKE_CURRENT_LIST_DIR}/low/low.h")
set(FILES_high "${CMAKE_CURRENT_LIST_DIR}/high/high.h")
