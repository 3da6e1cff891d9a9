# Configures and builds fuzz/clang with clang. Run through `cmake -P`.
if(NOT CXX OR NOT EXISTS "${CXX}" OR NOT CC OR NOT EXISTS "${CC}")
  message("fuzz: clang is not installed (scripts/install-deps installs it); fuzzing skipped")
  cmake_language(EXIT 77)
endif()
set(gen_args)
if(GENERATOR)
  set(gen_args -G "${GENERATOR}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}/fuzz/clang" -B "${BUILD_DIR}" ${gen_args}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} -DKESTRUNE_SOURCE_DIR=${SOURCE_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz: configuring the clang build failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz: building the fuzz targets failed (${rc})")
endif()
