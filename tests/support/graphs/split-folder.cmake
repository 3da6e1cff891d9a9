# A graph the library_graph check must refuse: the folder parts/mixed holds files of two libraries.
set(KESTRUNE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(LIBS a b)
set(FOLDER_ROOTS parts)
set(FILES_a "${CMAKE_CURRENT_LIST_DIR}/parts/mixed/a.h")
set(FILES_b "${CMAKE_CURRENT_LIST_DIR}/parts/mixed/b.h" "${CMAKE_CURRENT_LIST_DIR}/parts/stray/kept.h"
  "${CMAKE_CURRENT_LIST_DIR}/parts/stray/forgotten.h")
