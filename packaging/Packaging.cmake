# Desktop integration and the Debian package (cpack -G DEB).

if(TARGET numerast)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/numerast.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/numerast.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME numerast)
set(CPACK_PACKAGE_VENDOR "Numerast developers")
set(CPACK_PACKAGE_CONTACT "Numerast developers <numerast@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Digit-arithmetic puzzle solver (window and command line)")
set(CPACK_PACKAGE_DESCRIPTION
    "Numerast cuts a string of digits into numbers, puts + - * / between them and lists\n"
    "every way, under every order of evaluation, to reach a target. It has a small Qt\n"
    "window and the command numerast-solve.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.invalid/numerast")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's narrow font, with which nine digits fit the digit box at a
# readable size (without it, a smaller size of another face).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
