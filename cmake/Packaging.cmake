# Install rules and the Debian package. `cmake --install build --prefix P`
# installs the game as P/bin/zunder with its data in P/share/zunder, where the
# game looks for it relative to its own executable.
include(GNUInstallDirs)

set(ZUNDER_APP_ID "org.zunder.Zunder")
set(ZUNDER_HOMEPAGE "https://zunder.example.org" CACHE STRING
  "Where the game's page and its screenshots (screenshots/*.png) are published")

install(TARGETS zunder RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/zunder")
# The desktop entry and the AppStream file carry the catalogues' translations (po/).
configure_file("${CMAKE_SOURCE_DIR}/packaging/${ZUNDER_APP_ID}.metainfo.xml.in"
  "${CMAKE_BINARY_DIR}/packaging/english/${ZUNDER_APP_ID}.metainfo.xml" @ONLY)
file(GLOB catalogue_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/po/*.po")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.desktop"
  COMMAND "${MSGFMT_PROGRAM}" --desktop
    --template="${CMAKE_SOURCE_DIR}/packaging/${ZUNDER_APP_ID}.desktop"
    -d "${CMAKE_SOURCE_DIR}/po" -o "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.desktop"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${ZUNDER_APP_ID}.desktop" ${catalogue_sources}
    "${CMAKE_SOURCE_DIR}/po/LINGUAS")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.metainfo.xml"
  COMMAND "${MSGFMT_PROGRAM}" --xml
    --template="${CMAKE_BINARY_DIR}/packaging/english/${ZUNDER_APP_ID}.metainfo.xml"
    -d "${CMAKE_SOURCE_DIR}/po" -o "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.metainfo.xml"
  DEPENDS "${CMAKE_BINARY_DIR}/packaging/english/${ZUNDER_APP_ID}.metainfo.xml"
    ${catalogue_sources} "${CMAKE_SOURCE_DIR}/po/LINGUAS")
add_custom_target(desktop_files ALL DEPENDS
  "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.desktop"
  "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.metainfo.xml")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${ZUNDER_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
file(GLOB icon_sizes RELATIVE "${CMAKE_SOURCE_DIR}/packaging/icons"
  "${CMAKE_SOURCE_DIR}/packaging/icons/*")
foreach(size IN LISTS icon_sizes)
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/icons/${size}/zunder.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps"
    RENAME "${ZUNDER_APP_ID}.png")
endforeach()

# `make package`: a Debian package whose dependencies dpkg-shlibdeps reads off
# the binary, plus the two libraries the game opens by name at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zunder)
set(CPACK_PACKAGE_VENDOR "Zunder")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tile-connect puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
  "Tap two equal pictures: they vanish when a path of at most three straight segments joins them through empty cells.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZUNDER_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zunder developers <zunder@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4")
# Loaded when a daily reminder falls due; without it the game only shows none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify4")
include(CPack)
