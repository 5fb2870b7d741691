# The installed game: games/wingline (Debian keeps games there), the desktop backend's
# module in lib/games/wingline, its assets in share/games/wingline, the manual page,
# a desktop entry and icons; and the Debian package CPack makes of that tree
# (scripts/package).
if(NOT DEFINED CACHE{CMAKE_INSTALL_BINDIR})
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "The game's executable")
endif()
include(GNUInstallDirs)

set(WINGLINE_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/games/wingline)
# The executable finds its installed assets relative to itself, so the tree works below
# any prefix and from any working folder.
file(RELATIVE_PATH assets_from_bin /${CMAKE_INSTALL_BINDIR} /${WINGLINE_INSTALL_ASSETS_DIR})
target_compile_definitions(wingline PRIVATE WINGLINE_INSTALLED_ASSETS="${assets_from_bin}"
                                            WINGLINE_BUILD_EXECUTABLE="$<TARGET_FILE:wingline>")

install(TARGETS wingline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${WINGLINE_INSTALL_ASSETS_DIR})
install(FILES packaging/wingline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES packaging/wingline-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME wingline.png)
endforeach()
install(FILES packaging/wingline.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${WINGLINE_MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The maintainer of the package, named in its control file and its changelog.
set(WINGLINE_MAINTAINER "The wingline developers <packages@wingline.example>"
    CACHE STRING "The Debian package's maintainer: Name <address>")
set(WINGLINE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/wingline)
configure_file(packaging/changelog.in changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_target(wingline_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
# The player's build makes only the game: what it installs comes with it.
add_dependencies(wingline wingline_changelog)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${WINGLINE_DOC_DIR})

if(TARGET wingline_desktop)
  set(WINGLINE_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/games/wingline)
  # The module too is found relative to the executable, never on a library path; the
  # build tree keeps it at the same place relative to its executable as an installed tree.
  file(RELATIVE_PATH module_from_bin /${CMAKE_INSTALL_BINDIR} /${WINGLINE_INSTALL_MODULE_DIR})
  set_target_properties(wingline_desktop PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                                    $<TARGET_FILE_DIR:wingline>/${module_from_bin})
  target_compile_definitions(wingline PRIVATE
                             WINGLINE_WINDOW_MODULE="${module_from_bin}/$<TARGET_FILE_NAME:wingline_desktop>")
  install(TARGETS wingline_desktop LIBRARY DESTINATION ${WINGLINE_INSTALL_MODULE_DIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wingline)
set(CPACK_PACKAGE_VENDOR "The wingline developers")
set(CPACK_PACKAGE_CONTACT "${WINGLINE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game: draw a wing's line and fly it through the level")
# CPack puts the summary above it and indents every line; an empty line parts paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Draw the line of a wing on the drawing pad below a small plane: when the
finger lifts, the stroke becomes the plane's wings and its length sets the
flight. A short stroke dives fast, a long one climbs slowly. Redraw to steer
through rings, past water, rocks and walls, to the finish line or down onto
the landing strip.

Fourteen levels, two plane models and sound made in code; progress is kept
in a small preferences database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Debian ships binaries without their symbols.
set(CPACK_STRIP_FILES ON)
# Library dependencies come from the executable and the module (SDL2 and the rest of
# the window's libraries); the UI font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
