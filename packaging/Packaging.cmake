# Desktop integration, documentation files and the Debian package
# (cpack -G DEB; tools/package.sh builds and checks it).

# Who answers for the package. The default names no one who can be written
# to (lintian says so: bogus-mail-host); a packager sets their own, e.g.
#   cmake -DNUMERAST_PACKAGE_MAINTAINER="Jane Doe <jane@example.org>" ...
set(NUMERAST_DEFAULT_PACKAGE_MAINTAINER "Numerast developers <numerast@localhost>")
set(NUMERAST_PACKAGE_MAINTAINER "${NUMERAST_DEFAULT_PACKAGE_MAINTAINER}"
    CACHE STRING "Maintainer of the Debian package and signer of its changelog: Name <address>")

if(TARGET numerast)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/numerast.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/numerast.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/numerast.1.in
                 ${PROJECT_BINARY_DIR}/packaging/numerast.1 @ONLY)
  numerast_install_gzipped(numerast-man ${PROJECT_BINARY_DIR}/packaging/numerast.1
                           ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The changelog is Debian's own format (the package is native); its newest
# entry must be for this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^numerast \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in: the newest entry must be for version "
                      "${PROJECT_VERSION}, not: ${changelog_head}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
numerast_install_gzipped(numerast-changelog ${PROJECT_BINARY_DIR}/packaging/changelog
                         ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME numerast)
set(CPACK_PACKAGE_VENDOR "Numerast developers")
set(CPACK_PACKAGE_CONTACT "${NUMERAST_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver for a digit-arithmetic puzzle")
set(CPACK_PACKAGE_DESCRIPTION [[
Numerast takes a string of digits and a target number. It cuts the digits
into numbers, keeping their order, puts + - * / between the numbers (and
perhaps a minus in front of the first), tries every order of evaluation and
lists each way to hit the target as a fully parenthesised expression, such as
((1+(2/3))*(4+56)) for the digits 123456 and the target 100.

This package holds the window numerast (Qt 6) and the command numerast-solve,
which prints the same lines for scripts.]])
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's narrow font, with which nine digits fit the digit box at a
# readable size (without it, a smaller size of another face).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
if(TARGET numerast)
  # The window's icon is an SVG drawing: Qt reads it through the SVG icon
  # engine plugin, which no library the program links brings in.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
