# A graph the library_graph check must refuse: window/window.h includes an SDL header, and its
# library is not a backend.
set(KESTRUNE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(LIBS window)
set(BACKENDS)
set(SCAN_DIRS window)
set(FILES_window "${CMAKE_CURRENT_LIST_DIR}/window/window.h")
