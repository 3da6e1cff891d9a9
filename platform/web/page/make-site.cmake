# Makes the folder a static host serves: the page beside the built game, a build.json naming the
# build's version and the files the page fetches before the game starts, and the service worker
# with the same version and the list of every file it keeps for offline visits. The version is a
# hash of every file, so any change of the game or of the page is a new version.
#
#   cmake -DPAGE_DIR=platform/web/page -DSITE_DIR=<folder with game.js> -DICON_DIR=<folder with
#         icon-192.png and icon-512.png> -P make-site.cmake
foreach(var PAGE_DIR SITE_DIR ICON_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make-site.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${SITE_DIR}/game.js")
  message(FATAL_ERROR "make-site.cmake: no game.js in ${SITE_DIR}")
endif()

foreach(f index.html page.js page.css manifest.webmanifest)
  file(COPY_FILE "${PAGE_DIR}/${f}" "${SITE_DIR}/${f}" ONLY_IF_DIFFERENT)
endforeach()
file(MAKE_DIRECTORY "${SITE_DIR}/icons")
foreach(size 192 512)
  if(NOT EXISTS "${ICON_DIR}/icon-${size}.png")
    message(FATAL_ERROR "make-site.cmake: no icon-${size}.png in ${ICON_DIR}")
  endif()
  file(COPY_FILE "${ICON_DIR}/icon-${size}.png" "${SITE_DIR}/icons/icon-${size}.png" ONLY_IF_DIFFERENT)
endforeach()

# The host's configuration of the game (the service's address, ad identifiers ...): empty unless
# the host writes its own, which a new build keeps.
if(NOT EXISTS "${SITE_DIR}/config.json")
  file(WRITE "${SITE_DIR}/config.json" "{}\n")
endif()

# Every file of the game the page loads: its code and what emcc put beside it.
set(files index.html page.js page.css manifest.webmanifest config.json icons/icon-192.png icons/icon-512.png
          game.js)
set(preload)
foreach(f game.wasm game.data)
  if(EXISTS "${SITE_DIR}/${f}")
    list(APPEND files ${f})
    list(APPEND preload ${f})
  endif()
endforeach()

set(hashes "")
set(sizes "")
foreach(f IN LISTS files)
  file(SHA256 "${SITE_DIR}/${f}" h)
  string(APPEND hashes "${f}:${h}\n")
  file(SIZE "${SITE_DIR}/${f}" n)
  if(sizes)
    string(APPEND sizes ",\n")
  endif()
  string(APPEND sizes "    \"${f}\": ${n}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)

set(preload_json "")
foreach(f IN LISTS preload)
  if(preload_json)
    string(APPEND preload_json ", ")
  endif()
  string(APPEND preload_json "\"${f}\"")
endforeach()
file(WRITE "${SITE_DIR}/build.json.new"
     "{\n  \"version\": \"${version}\",\n  \"main\": \"game.js\",\n  \"preload\": [${preload_json}],\n"
     "  \"files\": {\n${sizes}\n  }\n}\n")
file(COPY_FILE "${SITE_DIR}/build.json.new" "${SITE_DIR}/build.json" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE_DIR}/build.json.new")

set(KESTRUNE_WEB_VERSION "${version}")
set(KESTRUNE_WEB_FILES "")
foreach(f IN LISTS files ITEMS build.json)
  if(KESTRUNE_WEB_FILES)
    string(APPEND KESTRUNE_WEB_FILES ", ")
  endif()
  string(APPEND KESTRUNE_WEB_FILES "'${f}'")
endforeach()
configure_file("${PAGE_DIR}/sw.js.in" "${SITE_DIR}/sw.js" @ONLY)
message(STATUS "web site ${SITE_DIR}: version ${version}")
