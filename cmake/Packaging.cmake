# Install rules. `cmake --install build --prefix P` installs the game as
# P/bin/zunder with its data in P/share/zunder, where the game looks for it
# relative to its own executable (cmake/InstallLayout.cmake); the Debian
# package (debian/) installs the same way into /usr/games and
# /usr/share/games/zunder.
set(ZUNDER_APP_ID "org.zunder.Zunder")
# The day of this version's release, as in debian/changelog.
set(ZUNDER_RELEASE_DATE "2027-01-02")

install(TARGETS zunder RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${ZUNDER_INSTALL_DATADIR}")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${ZUNDER_INSTALL_DATADIR}/LICENSES")
configure_file("${CMAKE_SOURCE_DIR}/packaging/zunder.6.in" "${CMAKE_BINARY_DIR}/packaging/zunder.6"
  @ONLY)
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
install(FILES "${CMAKE_BINARY_DIR}/packaging/zunder.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
file(GLOB icon_sizes RELATIVE "${CMAKE_SOURCE_DIR}/packaging/icons"
  "${CMAKE_SOURCE_DIR}/packaging/icons/*")
foreach(size IN LISTS icon_sizes)
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/icons/${size}/zunder.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps"
    RENAME "${ZUNDER_APP_ID}.png")
endforeach()
