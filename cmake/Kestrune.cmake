# Helpers that build our libraries and tests. Every library made here is also written to the
# library graph (library-graph.cmake in the build folder), which the library_graph test reads to
# refuse a cycle between libraries and an include that reaches a library not linked.

# kestrune_library(NAME [GAME] [BACKEND] [GLOB dir...] [SOURCES file...] [EXCLUDE file-or-dir...]
#                  [DEPS target...] [PRIVATE_DEPS target...])
# A static library of the listed sources plus every .cpp below the GLOB folders (paths relative to
# the source root), less the EXCLUDE files and folders (which another library is made of).
# GAME: a library of the game; it and what links it see src/ on the include path (the engine never
# does). BACKEND: a library that may include the system's window, picture, text and sound headers
# (SDL and fontconfig); the library_graph test refuses such an include anywhere else. PRIVATE_DEPS
# are linked without passing their headers on. A library with no source at all is a mistake in
# the build, not an empty area.
function(kestrune_library name)
  cmake_parse_arguments(KL "GAME;BACKEND" "" "GLOB;SOURCES;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  set(headers)
  foreach(f ${KL_SOURCES})
    list(APPEND sources "${CMAKE_SOURCE_DIR}/${f}")
    string(REGEX REPLACE "\\.cpp$" ".h" h "${CMAKE_SOURCE_DIR}/${f}")
    if(EXISTS "${h}")
      list(APPEND headers "${h}")
    endif()
  endforeach()
  foreach(d ${KL_GLOB})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
    file(GLOB_RECURSE found_h CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.h")
    list(APPEND sources ${found})
    list(APPEND headers ${found_h})
  endforeach()
  foreach(f ${KL_EXCLUDE})
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${f}")
      foreach(found ${sources} ${headers})
        string(FIND "${found}" "${CMAKE_SOURCE_DIR}/${f}/" at)
        if(at EQUAL 0)
          list(REMOVE_ITEM sources "${found}")
          list(REMOVE_ITEM headers "${found}")
        endif()
      endforeach()
      continue()
    endif()
    list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/${f}")
    string(REGEX REPLACE "\\.cpp$" ".h" h "${CMAKE_SOURCE_DIR}/${f}")
    list(REMOVE_ITEM headers "${h}")
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "kestrune_library(${name}): no sources in ${KL_GLOB} ${KL_SOURCES}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  if(KL_GAME)
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  endif()
  target_link_libraries(${name} PUBLIC ${KL_DEPS})
  if(KL_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${KL_PRIVATE_DEPS})
  endif()
  target_compile_options(${name} PRIVATE ${KESTRUNE_WARNINGS})
  if(KL_BACKEND)
    set_property(GLOBAL APPEND PROPERTY KESTRUNE_BACKENDS ${name})
  endif()

  set_property(GLOBAL APPEND PROPERTY KESTRUNE_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY KESTRUNE_DEPS_${name} ${KL_DEPS})
  set_property(GLOBAL PROPERTY KESTRUNE_FILES_${name} ${sources} ${headers})
endfunction()

# Writes the library graph: for each library made by kestrune_library, the libraries it links
# and the files it is made of. Called once, after every library is defined.
function(kestrune_write_library_graph path)
  get_property(libs GLOBAL PROPERTY KESTRUNE_LIBRARIES)
  get_property(backends GLOBAL PROPERTY KESTRUNE_BACKENDS)
  set(text "set(KESTRUNE_SOURCE_ROOT \"${CMAKE_SOURCE_DIR}\")\nset(LIBS ${libs})\nset(BACKENDS ${backends})\n")
  # Every other file of ours that may include SDL or fontconfig headers (the desktop window, the
  # tests and benchmarks that measure those libraries themselves), relative to the source root.
  string(APPEND text "set(SYSTEM_INCLUDE_ALLOWED ${KESTRUNE_SYSTEM_INCLUDE_ALLOWED})\n")
  string(APPEND text "set(SCAN_DIRS engine src platform tests bench fuzz tools)\n")
  # Each folder of src/ is wholly one library's.
  string(APPEND text "set(FOLDER_ROOTS src)\n")
  foreach(l ${libs})
    get_property(deps GLOBAL PROPERTY KESTRUNE_DEPS_${l})
    get_property(files GLOBAL PROPERTY KESTRUNE_FILES_${l})
    set(ours)
    while(deps)
      list(POP_FRONT deps d)
      if(d IN_LIST libs)
        list(APPEND ours ${d})
      elseif(TARGET ${d})
        # An interface library (kestrune_game) stands for what it links.
        get_target_property(type ${d} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
          get_target_property(more ${d} INTERFACE_LINK_LIBRARIES)
          if(more)
            list(APPEND deps ${more})
          endif()
        endif()
      endif()
    endwhile()
    string(APPEND text "set(DEPS_${l} ${ours})\nset(FILES_${l} ${files})\n")
  endforeach()
  file(WRITE "${path}" "${text}")
endfunction()

# Every test, and every program a test starts, talks to no ad service off this machine: the login
# of a game started in a test goes to a closed loopback port (tests of the login start their own
# service and point the game at it).
set(KESTRUNE_TEST_ENVIRONMENT "KESTRUNE_SERVICE_HOST=http://127.0.0.1:9" CACHE INTERNAL "")

# kestrune_test_subdirs([EXCEPT folder...])
# Adds every folder below the calling one that has a CMakeLists.txt. A folder with test sources
# (.cpp anywhere below it) but no CMakeLists.txt is an error, not a silent gap; folders of data
# alone (saved games, recorded runs) are left alone.
function(kestrune_test_subdirs)
  cmake_parse_arguments(KS "" "" "EXCEPT" ${ARGN})
  file(GLOB entries LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(e ${entries})
    get_filename_component(n "${e}" NAME)
    if(NOT IS_DIRECTORY "${e}" OR n IN_LIST KS_EXCEPT)
      continue()
    endif()
    if(EXISTS "${e}/CMakeLists.txt")
      add_subdirectory("${e}")
    else()
      file(GLOB_RECURSE orphans "${e}/*.cpp")
      if(orphans)
        file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${e}")
        message(FATAL_ERROR "${rel} has tests but no CMakeLists.txt")
      endif()
    endif()
  endforeach()
endfunction()

# kestrune_test_dir(NAME [SERIAL] [NO_ENGINE] [SDL] LIBS target...)
# One GoogleTest executable made of every .cpp in the calling directory (not its subfolders, which
# are libraries of their own), registered with CTest.
# Every test runs in a fresh engine (tests/support/TestMain.cpp) unless NO_ENGINE: then the plain
# GoogleTest main, and nothing of the engine is linked for it. SDL: the tests draw text, read or
# write pictures or play sound, so every engine gets the SDL backend (and the executable links
# SDL); without it the engines keep the null twins and nothing links SDL.
# SERIAL: CTest runs each of its tests with no other test beside it (for tests that time a real
# window and would be starved by a loaded machine). COST seconds: about what one of its tests
# takes, so that CTest starts them before the quick ones.
function(kestrune_test_dir name)
  cmake_parse_arguments(KT "SERIAL;NO_ENGINE;SDL" "COST" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "kestrune_test_dir(${name}): ${CMAKE_CURRENT_SOURCE_DIR} has no tests")
  endif()
  add_executable(${name} ${sources})
  if(KT_NO_ENGINE)
    target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    if(KT_SDL)
      set(backend kestrune_test_backend_sdl)
    else()
      set(backend kestrune_test_backend_none)
    endif()
    target_link_libraries(${name} PRIVATE ${KT_LIBS} kestrune_test_main ${backend} GTest::gtest GTest::gmock)
  endif()
  target_compile_options(${name} PRIVATE ${KESTRUNE_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    KESTRUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KESTRUNE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KESTRUNE_RESOURCE_DIR="${KESTRUNE_RESOURCE_DIR}")
  set(extra)
  if(KT_SERIAL)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  if(KT_COST)
    list(APPEND extra COST ${KT_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ${extra}
    ENVIRONMENT "${KESTRUNE_TEST_ENVIRONMENT}")
endfunction()
