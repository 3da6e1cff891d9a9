# The web build: the engine, the game, the shell core and the players compiled to WebAssembly with
# emscripten (Debian's package), linked into platform/web's game.js + game.wasm. Included by the top
# CMakeLists.txt when the toolchain is emscripten's (cmake --preset web); the native build runs it
# as a project of its own (cmake/WebTarget.cmake).
#
# Nothing here is found with pkg-config or find_package: the toolchain looks only into its own
# system root. SQLite is compiled from Debian's source package (scripts/web-sources), the
# header-only libraries are taken from the host through a folder that holds only them, and curl,
# SDL and threads are not used (the browser's fetch, canvas and audio come from
# engine/backend/web; the store and HTTP run without threads).

# No threads: a page served by a plain static host is not cross-origin isolated, and threads in
# the browser need that. C++ exceptions on (nlohmann-json and std::filesystem report by throwing).
# emcc runs its JavaScript optimiser with the system's node, which finds Debian's acorn only
# through NODE_PATH: every compile and link gets it, however the build is started.
set(web_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${web_node_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${web_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${web_node_env})
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# -O2, not -O3: as fast here, smaller, and quicker to build on CI's two cores; no LTO.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-O2>)

# Generated pictures and sounds come from the native build (the generator is a native program);
# the web build packs that folder into game.data.
set(KESTRUNE_WEB_RESOURCES "${CMAKE_SOURCE_DIR}/build/resources" CACHE PATH
  "Resource folder of a native build (its kestrune_resources target made it)")
if(NOT EXISTS "${KESTRUNE_WEB_RESOURCES}/hd/splash.png")
  message(FATAL_ERROR "No generated resources in ${KESTRUNE_WEB_RESOURCES}: make them with a native build first "
    "(cmake -S . -B build -G Ninja && cmake --build build --target kestrune_resources), or use ./run --web")
endif()

# SQLite from Debian's source package, without threads, extensions or the shared-memory index
# (the store keeps its log index in memory: one connection, exclusive locking).
execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-sources" OUTPUT_VARIABLE KESTRUNE_SQLITE_DIR
  RESULT_VARIABLE sqlite_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT sqlite_rc EQUAL 0 OR NOT EXISTS "${KESTRUNE_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "No SQLite source for the web build; run scripts/install-deps (it adds a deb-src entry)")
endif()
add_library(ke_sqlite3 STATIC "${KESTRUNE_SQLITE_DIR}/sqlite3.c")
target_include_directories(ke_sqlite3 SYSTEM PUBLIC "${KESTRUNE_SQLITE_DIR}")
target_compile_definitions(ke_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE)
target_compile_options(ke_sqlite3 PRIVATE -w)
add_library(PkgConfig::SQLITE3 ALIAS ke_sqlite3)
add_library(PkgConfig::CURL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# Header-only libraries of the host (never /usr/include itself: it would bring the host's C
# library headers in front of emscripten's).
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann stb)
  if(EXISTS "/usr/include/${dir}" AND NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")
add_library(ke_host_headers INTERFACE)
target_include_directories(ke_host_headers SYSTEM INTERFACE "${host_headers}")

include(cmake/Kestrune.cmake)
foreach(area engine src platform/common platform/players platform/web)
  add_subdirectory(${area})
endforeach()
