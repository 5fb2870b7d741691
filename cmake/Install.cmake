# The installed game: bin/wingline, its assets in share/wingline, a desktop entry and an
# icon; and the Debian package CPack makes of that tree (scripts/package).
include(GNUInstallDirs)

set(WINGLINE_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/wingline)
# The executable finds its installed assets relative to itself, so the tree works below
# any prefix and from any working folder.
file(RELATIVE_PATH assets_from_bin /${CMAKE_INSTALL_BINDIR} /${WINGLINE_INSTALL_ASSETS_DIR})
target_compile_definitions(wingline PRIVATE WINGLINE_INSTALLED_ASSETS="${assets_from_bin}")

install(TARGETS wingline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${WINGLINE_INSTALL_ASSETS_DIR})
install(FILES packaging/wingline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/wingline.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wingline)
set(CPACK_PACKAGE_VENDOR "The wingline developers")
set(CPACK_PACKAGE_CONTACT "The wingline developers <wingline@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D game: draw a wing's line and fly it through the level")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from the executable itself; the UI font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
