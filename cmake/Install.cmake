# Installing like a desktop game: the executable in bin/, the content data in share/quirandel/
# (found by the game from where it runs), a menu entry and an icon; CPack makes a Debian package.
include(GNUInstallDirs)

# The data folder moves from content/data to data/; whichever the checkout has is installed.
if(EXISTS ${CMAKE_SOURCE_DIR}/data)
  set(QUIRANDEL_DATA_SOURCE ${CMAKE_SOURCE_DIR}/data)
else()
  set(QUIRANDEL_DATA_SOURCE ${CMAKE_SOURCE_DIR}/content/data)
endif()

install(TARGETS quirandel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QUIRANDEL_DATA_SOURCE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quirandel)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quirandel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quirandel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME quirandel)
set(CPACK_PACKAGE_VENDOR "Quirandel")
set(CPACK_PACKAGE_CONTACT "Quirandel developers <quirandel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Open-world motorcycle life simulation")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The shared libraries the binary links (SDL2, Bullet, OpenAL, epoxy, ImGui ...) become the
# package's dependencies, as dpkg-shlibdeps reads them from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The HUD's letters come from the system's DejaVu fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Software OpenGL, so the game opens a window on a machine without a graphics driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
