# Installs like a desktop game: both executables in bin/, a man page for each,
# a menu entry and our icon where desktops look for them, the copyright and
# changelog in the package's doc folder; `cpack -G DEB` wraps the same into a
# .deb. The target `installable` builds everything the install step takes
# (scripts/play builds it).
include(GNUInstallDirs)

# Each man page is written from the program's own --help text after the program
# is built. The game's run reads a settings file that keeps the ICMP echo at home.
set(RIDGELINE_MAN_DIR ${PROJECT_BINARY_DIR}/man)
file(WRITE ${RIDGELINE_MAN_DIR}/help-run.json "{\"ads\": {\"pingHost\": \"127.0.0.1\"}}\n")
function(ridgeline_man_page target section summary)
  set(page ${RIDGELINE_MAN_DIR}/${target}.${section}.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DNAME=${target}
            -DSECTION=${section} -DSUMMARY=${summary} -DVERSION=${PROJECT_VERSION} -DOUT=${page}
            "-DARGS=${ARGN}" -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Man page of ${target} from its --help" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY RIDGELINE_MAN_PAGES ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
ridgeline_man_page(ridgeline 6 "first-person hunting game with a scoped rifle"
                   --config ${RIDGELINE_MAN_DIR}/help-run.json)
ridgeline_man_page(ridgeline-tool 1 "read and write Ridgeline's progress and analytics files")
get_property(man_pages GLOBAL PROPERTY RIDGELINE_MAN_PAGES)
add_custom_target(installable ALL DEPENDS ridgeline ridgeline-tool ${man_pages})

# Debian keeps a native package's changelog gzipped beside its copyright file
# (-n: no time stamp, so every configure writes the same bytes).
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
execute_process(COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${changelog} RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip could not pack packaging/changelog (${gzip_status})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ridgeline)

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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person hunting game with a scoped rifle")
# CPack puts the summary first and indents this body as Debian wants it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Stand at one vantage point in an outdoor level, look around, zoom a scoped
rifle through its magnifications and shoot the animals that wander, grow angry
and charge before they reach you. Bullets fly with muzzle speed, gravity and
wind, and an action camera may follow a shot to its mark in slow motion.

Seven levels are played in growing waves; progress is saved in the player's
data folder. The ridgeline-tool helper reads and writes the progress files and
sums up the local analytics journals.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from dpkg-shlibdeps. The rest is opened at run time,
# so dpkg cannot see it: the font from /usr/share/fonts, and the OpenGL library
# (libepoxy loads libGL.so.1 when the window makes its context; neither SDL2 nor
# epoxy depends on it), SDL2 (opened when a run first needs a window, a pad or the
# machine's facts) and libcurl.so.4 (opened on the first network fetch of the remote
# settings): a start loads neither.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libsdl2-2.0-0, libcurl4")
# Debug information stays in the build tree; the package carries lean binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
