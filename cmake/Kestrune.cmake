# kestrune_library(NAME DIRS dir... [DEPS target...])
# A static library made of every .cpp below the given directories (relative to the source root).
function(kestrune_library name)
  cmake_parse_arguments(KL "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(d ${KL_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # An area with no sources yet still gives a library, so that others can link it.
    set(stub "${CMAKE_BINARY_DIR}/stubs/${name}.cpp")
    file(WRITE "${stub}" "// ${name} has no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${KL_DEPS})
endfunction()

# kestrune_test_dir(NAME [SERIAL] LIBS target...)
# One GoogleTest executable made of every .cpp in the calling directory, registered with CTest.
# SERIAL: CTest runs each of its tests with no other test beside it (for tests that time a real
# window and would be starved by a loaded machine).
function(kestrune_test_dir name)
  cmake_parse_arguments(KT "SERIAL" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${KT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KESTRUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KESTRUNE_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KESTRUNE_RESOURCE_DIR="${KESTRUNE_RESOURCE_DIR}")
  if(KT_SERIAL)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()
