# A graph the library_graph check must refuse: parts/stray/forgotten.h belongs to no library (as a
# file a library's list leaves out would).
set(KESTRUNE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(LIBS a b)
set(FOLDER_ROOTS parts)
set(FILES_a "${CMAKE_CURRENT_LIST_DIR}/parts/mixed/a.h" "${CMAKE_CURRENT_LIST_DIR}/parts/mixed/b.h")
set(FILES_b "${CMAKE_CURRENT_LIST_DIR}/parts/stray/kept.h")
