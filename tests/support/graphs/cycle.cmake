# A graph the library_graph check must refuse: a links b, b links c, c links a.
set(KESTRUNE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}")
set(LIBS a b c)
set(DEPS_a b)
set(DEPS_b c)
set(DEPS_c a)
