# The installed game: bin/wingline, the desktop backend's module in lib/wingline, its
# assets in share/wingline, a desktop entry and an icon; and the Debian package CPack
# makes of that tree (scripts/package).
include(GNUInstallDirs)

set(WINGLINE_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/wingline)
# The executable finds its installed assets relative to itself, so the tree works below
# any prefix and from any working folder.
file(RELATIVE_PATH assets_from_bin /${CMAKE_INSTALL_BINDIR} /${WINGLINE_INSTALL_ASSETS_DIR})
target_compile_definitions(wingline PRIVATE WINGLINE_INSTALLED_ASSETS="${assets_from_bin}"
                                            WINGLINE_BUILD_EXECUTABLE="$<TARGET_FILE:wingline>")

install(TARGETS wingline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${WINGLINE_INSTALL_ASSETS_DIR})
install(FILES packaging/wingline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/wingline.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

if(TARGET wingline_desktop)
  set(WINGLINE_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/wingline)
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
set(CPACK_PACKAGE_CONTACT "The wingline developers <wingline@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D game: draw a wing's line and fly it through the level")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from the executable and the module (SDL2 and the rest of
# the window's libraries); the UI font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
