# A Debian package made by CPack from the install rules: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mrizkovka)
set(CPACK_PACKAGE_VENDOR "The Mřížkovka developers")
set(CPACK_PACKAGE_CONTACT "The Mřížkovka developers <developers@mrizkovka.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Two-player game of X and O on a 15 x 15 board")
set(CPACK_PACKAGE_DESCRIPTION
    "Two people at one computer take turns marking X and O on a 15 x 15 board.\nThe game judges nothing: the players decide the outcome themselves.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY mrizkovka)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from the binary; Qt's platform plugins and the fonts the window
# names are loaded at run time, so they are listed by hand. Debian 13 ships Liberation 2 as
# fonts-liberation, and keeps fonts-liberation2 only as a transitional package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-wayland")
# The package carries the program without its debug information.
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGamesDir.cmake)
include(CPack)
