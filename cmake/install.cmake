# Where `cmake --install` puts the game, by the Filesystem Hierarchy: bin/outpost, its content in
# share/outpost/content, the desktop entry, the AppStream metainfo and the icon. The interface font
# is Debian's fonts-dejavu-core, which the game finds in /usr/share/fonts (and the package depends on).
include(GNUInstallDirs)
set(OUTPOST_APP_ID io.github.outpost_game.Outpost)
install(TARGETS outpost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/outpost/content)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${OUTPOST_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${OUTPOST_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${OUTPOST_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# cpack -G DEB: a Debian package whose dependencies are the Debian packages of the shared
# libraries the executable links (found by dpkg-shlibdeps), and the font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME outpost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Outpost developers <outpost@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player 3D action game: defend the outpost, take the enemy flag")
set(CPACK_PACKAGE_DESCRIPTION "Steer one character with a joystick, collect tokens, pay them into the buildings of your base (barracks, armory, hospital), carry fallen allies back and capture the enemy flag once the last enemy has fallen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GLFW opens libGL.so.1 itself at run time, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/outpost-game/outpost")
include(CPack)
