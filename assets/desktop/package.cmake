# A Debian package of the installed set: cpack -G DEB in the build folder
# (after building) makes orvanta_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME "orvanta")
set(CPACK_PACKAGE_VENDOR "Pelumo")
set(CPACK_PACKAGE_CONTACT "Pelumo <pelumo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn-based strategy game of feudal Japan")
set(CPACK_PACKAGE_DESCRIPTION
    "Summer 1582: choose one of fourteen daimyo houses and unite Japan, province by province. Japanese user interface.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ORVANTA_HOME_PAGE}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "orvanta")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt needs a platform plugin, the game a Japanese face, and the links a
# desktop handler to open the help page and the home page.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, xdg-utils")
include(CPack)
