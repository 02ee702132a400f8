# Installing inkfrog like any Linux desktop game, and its Debian package.
#
#   cmake --install build/release --prefix /usr/local    (the install rules below)
#   scripts/package                                      (cpack -G DEB: build/release/inkfrog_*.deb)
#
# Layout under the prefix (GNUInstallDirs):
#   bin/inkfrog
#   share/inkfrog/                      the content root (levels, templates, pictures, sounds) and
#                                       Data/database.db, found from the executable at run time
#   share/applications/<id>.desktop     the application menu's entry
#   share/icons/hicolor/{scalable,48x48,64x64,128x128,256x256}/apps/<id>.{svg,png}
#   share/metainfo/<id>.metainfo.xml    what software stores show
#   share/man/man6/inkfrog.6
#   share/doc/inkfrog/screenshots/menu.png
#
# The build tree stands in for an install: beside each program it writes BUILD_TREE_FILE naming
# the source tree's assets, the database it built and the icon (see DataPaths.h).
include(GNUInstallDirs)

# The desktop id, in reverse-DNS form: the desktop entry, icon, metainfo and window class use it.
set(INKFROG_APP_ID io.github.inkfrog.Inkfrog)
set(INKFROG_RELEASE_DATE 2026-12-25)
set(INKFROG_HOMEPAGE https://inkfrog.github.io)
set(INKFROG_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/inkfrog)
set(INKFROG_ICON_SIZES 48 64 128 256)
set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# The installed data and icon relative to the executable's folder: relative, so a moved install
# still finds them.
file(RELATIVE_PATH data_from_bindir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/inkfrog)
file(RELATIVE_PATH icon_from_bindir ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/scalable/apps/${INKFROG_APP_ID}.svg)
target_compile_definitions(inkfrog_platform_resources PRIVATE
  INKFROG_DATA_FROM_BINDIR="${data_from_bindir}"
  INKFROG_ICON_FROM_BINDIR="${icon_from_bindir}"
  INKFROG_APP_ID="${INKFROG_APP_ID}")

string(CONCAT INKFROG_BUILD_TREE_CONTENT
  "# Written by the build: programs in this folder take the game's data from the source tree.\n"
  "assets=${PROJECT_SOURCE_DIR}/assets\n"
  "database=${INKFROG_BUILT_DATABASE_FILE}\n"
  "icon=${packaging_src}/${INKFROG_APP_ID}.svg\n")
# Every test program shares one folder, so one file serves them all.
foreach(program inkfrog inkfrog_thumbs test_platform_resources)
  if(TARGET ${program})
    file(GENERATE OUTPUT $<TARGET_FILE_DIR:${program}>/inkfrog-build-tree.txt CONTENT "${INKFROG_BUILD_TREE_CONTENT}")
  endif()
endforeach()

# Icons: the SVG is drawn, the PNGs are made from it with rsvg-convert.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg ${packaging_src}/${INKFROG_APP_ID}.svg)
set(packaging_outputs "")
foreach(size ${INKFROG_ICON_SIZES})
  set(png ${packaging_out}/icons/${size}x${size}/${INKFROG_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND packaging_outputs ${png})
endforeach()

# The store screenshot is the game's own menu, drawn headless.
set(screenshot ${packaging_out}/screenshots/menu.png)
add_custom_command(OUTPUT ${screenshot}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/screenshots
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packaging_out}/screenshot-data
  # A build step, not a test: in a sanitizer build the libraries' leaks at exit must not fail it.
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:inkfrog> --headless --frames 480 --window 540x960
    --data-dir ${packaging_out}/screenshot-data --screenshot ${screenshot}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${packaging_out}/screenshot-data
  DEPENDS inkfrog
  COMMENT "Taking the store screenshot of the menu"
  VERBATIM)
list(APPEND packaging_outputs ${screenshot})

set(metainfo ${packaging_out}/${INKFROG_APP_ID}.metainfo.xml)
configure_file(${packaging_src}/metainfo.xml.in ${metainfo} @ONLY)
set(manpage ${packaging_out}/inkfrog.6)
configure_file(${packaging_src}/inkfrog.6.in ${manpage} @ONLY)

add_custom_target(inkfrog_packaging ALL DEPENDS ${packaging_outputs})
# Installing (and packaging) takes what the build made; it does not build the tests and
# benchmarks first. scripts/package builds inkfrog and inkfrog_packaging.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS inkfrog RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The content root without what only the developers read (the database's SQL source, notes).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${INKFROG_DATA_INSTALL_DIR}
  PATTERN "database.sql" EXCLUDE
  PATTERN "*.md" EXCLUDE)
install(FILES ${INKFROG_BUILT_DATABASE_FILE} DESTINATION ${INKFROG_DATA_INSTALL_DIR}/Data)
install(FILES ${packaging_src}/${INKFROG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${INKFROG_ICON_SIZES})
  install(FILES ${packaging_out}/icons/${size}x${size}/${INKFROG_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${screenshot} DESTINATION ${CMAKE_INSTALL_DOCDIR}/screenshots)

# The Debian package: run-time dependencies from dpkg-shlibdeps, plus the fonts the game draws
# its text with (found through fontconfig, so no library names them) and the two libraries the
# game loads itself when it needs them (SDL_mixer with a sound device, fontconfig for a font
# lookup not remembered), which dpkg-shlibdeps cannot see.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inkfrog)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "inkfrog")
set(CPACK_PACKAGE_CONTACT "inkfrog developers <inkfrog@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: draw lines to pour candy into a frog's mouth")
set(CPACK_PACKAGE_DESCRIPTION "Draw lines with the mouse, spending ink from the level's budget; the lines
become solid and candy pours from the spouts. Fill every frog's mouth to win; the less ink, the more
stars. Three challenges, a prize wheel, a capsule machine and skins for the pencil, the candy and the
frog.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${INKFROG_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-dejavu-core, libsdl2-mixer-2.0-0, libfontconfig1")
include(CPack)

if(INKFROG_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallTests.cmake)
endif()
