# The web build as part of the native one: when Debian's emscripten is installed, the native build
# also configures and builds this source tree with emscripten's toolchain (cmake/Web.cmake) in
# <build>/web, after the native build has made the resources it packs. Ninja runs it as one job
# beside the native ones; its own compiler jobs are KESTRUNE_WEB_JOBS at once. The folder a static
# host serves is KESTRUNE_WEB_SITE (<build>/web/site); the browser tests load it.
#
# KESTRUNE_WEB=OFF leaves it out; without emscripten it is left out with one line.
option(KESTRUNE_WEB "Build the web shell too (needs Debian's emscripten)" ON)
set(KESTRUNE_WEB_TOOLCHAIN "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake")
find_program(KESTRUNE_EMCC emcc)
set(KESTRUNE_WEB_BUILT OFF)
if(NOT KESTRUNE_WEB)
  message(STATUS "web build: off (KESTRUNE_WEB=OFF)")
  return()
endif()
if(NOT KESTRUNE_EMCC OR NOT EXISTS "${KESTRUNE_WEB_TOOLCHAIN}")
  message(STATUS "web build: left out, emscripten is not installed (scripts/install-deps installs it)")
  return()
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
if(cores GREATER 4)
  set(cores 4)
endif()
set(KESTRUNE_WEB_JOBS "${cores}" CACHE STRING "Compiler jobs of the web build at once")

include(ExternalProject)
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(kestrune_web_build
  SOURCE_DIR "${CMAKE_SOURCE_DIR}"
  BINARY_DIR "${CMAKE_BINARY_DIR}/web"
  STAMP_DIR "${CMAKE_BINARY_DIR}/web-stamp"
  CONFIGURE_COMMAND ${web_env} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${KESTRUNE_WEB_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
    -DKESTRUNE_WEB_RESOURCES=${KESTRUNE_RESOURCE_DIR} -DKESTRUNE_WERROR=${KESTRUNE_WERROR}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${KESTRUNE_WEB_JOBS}
  # The inner build knows what changed; it runs every time and does nothing when nothing did.
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
# It packs the pictures and sounds the generator makes (a target defined after this file).
add_dependencies(kestrune_web_build kestrune_resources)
set(KESTRUNE_WEB_BUILT ON)
set(KESTRUNE_WEB_SITE "${CMAKE_BINARY_DIR}/web/site")
message(STATUS "web build: ${CMAKE_BINARY_DIR}/web (emscripten, ${KESTRUNE_WEB_JOBS} jobs)")
