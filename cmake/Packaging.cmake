# Installs like a desktop game: both executables in bin/, a menu entry and our
# icon where desktops look for them; `cpack -G DEB` wraps the same into a .deb.
include(GNUInstallDirs)

install(TARGETS ridgeline ridgeline-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ridgeline.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ridgeline.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# How the stand-in ad and consent services answer; the game looks for it in
# <prefix>/share/ridgeline/config beside its bin/ folder.
install(FILES ${PROJECT_SOURCE_DIR}/config/services.json ${PROJECT_SOURCE_DIR}/config/remote.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ridgeline/config)

set(CPACK_PACKAGE_NAME ridgeline)
set(CPACK_PACKAGE_VENDOR "Ridgeline team")
set(CPACK_PACKAGE_CONTACT "Ridgeline team <team@ridgeline.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person hunting game with a scoped rifle")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from dpkg-shlibdeps; the font is read at run time
# from /usr/share/fonts, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Debug information stays in the build tree; the package carries lean binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
