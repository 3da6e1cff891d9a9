# Puts the game on a machine: `cmake --install build --prefix P` and `cpack -G DEB` from the build
# folder. The binaries find the resources relative to themselves (P/share/kestrune), so an
# installed game runs from any folder.

set(KESTRUNE_DATA_DEST "${CMAKE_INSTALL_DATADIR}/kestrune")

# What ./run builds: the programs, the resources and the manual pages, so that an install after it
# finds everything it copies; with --ads-demo the local ad service too.
if(TARGET kestrune AND TARGET kestrune-headless)
  add_custom_target(kestrune_run)
  add_dependencies(kestrune_run kestrune kestrune-headless kestrune_resources)
  add_custom_target(kestrune_run_ads_demo)
  add_dependencies(kestrune_run_ads_demo kestrune_run)
  if(TARGET adservice)
    add_dependencies(kestrune_run_ads_demo adservice)
  endif()
endif()

# Everything below is made by the build. The install checks first that all of it is there (and the
# manual pages no older than their programs), and refuses before it copies anything: a build of
# only some targets must not leave a prefix with programs but no manual pages.
set(KESTRUNE_INSTALL_INPUTS "${KESTRUNE_RESOURCE_DIR}/hd/splash.png" "${KESTRUNE_RESOURCE_DIR}/hd-en/splash.png"
                            "${KESTRUNE_RESOURCE_DIR}/Localized_ja"
                            "${KESTRUNE_RESOURCE_DIR}/Localized_en" "${KESTRUNE_RESOURCE_DIR}/icons/256x256/apps/kestrune.png")
set(KESTRUNE_INSTALL_PAIRS)  # a program and its manual page, which must not be older
find_program(KESTRUNE_HELP2MAN help2man)
if(TARGET kestrune AND TARGET kestrune-headless)
  list(APPEND KESTRUNE_INSTALL_INPUTS "$<TARGET_FILE:kestrune>" "$<TARGET_FILE:kestrune-headless>")
  if(KESTRUNE_HELP2MAN)
    foreach(bin kestrune kestrune-headless)
      list(APPEND KESTRUNE_INSTALL_PAIRS "$<TARGET_FILE:${bin}>" "${CMAKE_BINARY_DIR}/man/${bin}.6.gz")
    endforeach()
  endif()
endif()
install(CODE "
  set(missing)
  foreach(f ${KESTRUNE_INSTALL_INPUTS})
    if(NOT EXISTS \"\${f}\")
      list(APPEND missing \"\${f}\")
    endif()
  endforeach()
  set(pairs ${KESTRUNE_INSTALL_PAIRS})
  while(pairs)
    list(POP_FRONT pairs program page)
    if(NOT EXISTS \"\${page}\" OR \"\${program}\" IS_NEWER_THAN \"\${page}\")
      list(APPEND missing \"\${page}\")
    endif()
  endwhile()
  if(missing)
    list(JOIN missing \"\n  \" lines)
    message(FATAL_ERROR \"Not built yet, so nothing was installed:\n  \${lines}\nBuild everything first: cmake --build ${CMAKE_BINARY_DIR}\")
  endif()
")

if(TARGET kestrune AND TARGET kestrune-headless)
  install(TARGETS kestrune kestrune-headless RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# The generated pictures and sounds (the English edition's pictures with letters in their own
# folder) and the committed texts; the contact sheet and the stamp stay.
install(DIRECTORY "${KESTRUNE_RESOURCE_DIR}/hd" "${KESTRUNE_RESOURCE_DIR}/hd-en" DESTINATION "${KESTRUNE_DATA_DEST}")
install(FILES "${KESTRUNE_RESOURCE_DIR}/Localized_ja" "${KESTRUNE_RESOURCE_DIR}/Localized_en"
        DESTINATION "${KESTRUNE_DATA_DEST}")

# The menu entry and its icon at every size of the icon theme.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/kestrune.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${KESTRUNE_RESOURCE_DIR}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

# Manual pages, made from each binary's --help and --version, compressed as Debian keeps them.
if(KESTRUNE_HELP2MAN AND TARGET kestrune AND TARGET kestrune-headless)
  set(man_pages)
  foreach(bin kestrune kestrune-headless)
    if(bin STREQUAL "kestrune")
      set(summary "an idle tower game: heroes climb five towers")
    else()
      set(summary "the Kestrune game without a window, for tests, screenshots and long runs")
    endif()
    set(page "${CMAKE_BINARY_DIR}/man/${bin}.6")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
      COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy "${KESTRUNE_HELP2MAN}" --no-info --section 6
              --name "${summary}" --output "${page}" "$<TARGET_FILE:${bin}>"
      COMMAND gzip -9nf "${page}"
      DEPENDS ${bin}
      COMMENT "Manual page of ${bin}"
      VERBATIM)
    list(APPEND man_pages "${page}.gz")
  endforeach()
  add_custom_target(kestrune_man_pages ALL DEPENDS ${man_pages})
  add_dependencies(kestrune_run kestrune_man_pages)
  install(FILES ${man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
  message(STATUS "help2man not found: no manual pages")
endif()

# The Debian package. Its dependencies: the libraries the binaries link, read off the binaries by
# dpkg-shlibdeps, and the packages the game needs without linking them, from the project's list.
file(STRINGS "${CMAKE_SOURCE_DIR}/scripts/debian-packages.txt" package_lines)
set(runtime_packages)
set(in_runtime FALSE)
foreach(line ${package_lines})
  if(line MATCHES "^# ")
    string(FIND "${line}" "# runtime" at)
    if(at EQUAL 0)
      set(in_runtime TRUE)
    else()
      set(in_runtime FALSE)
    endif()
  elseif(in_runtime AND line MATCHES "^[a-z0-9][a-z0-9.+-]+$")
    list(APPEND runtime_packages "${line}")
  endif()
endforeach()
list(JOIN runtime_packages ", " runtime_depends)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kestrune")
set(CPACK_PACKAGE_VENDOR "Pellvane")
set(CPACK_PACKAGE_CONTACT "Kestrune developers <games@pellvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle tower game: heroes climb five towers")
set(CPACK_PACKAGE_DESCRIPTION
    "Heroes climb the floors of five towers, companions join, coins grow into numbers far beyond machine integers, and the game keeps earning while closed.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_depends}")
set(CPACK_STRIP_FILES TRUE)
include(CPack)
