# The translations: po/LANG.po checked against the texts of the sources and the scene
# data, and compiled to locale/LANG/LC_MESSAGES/zunder.mo. An incomplete or stale
# catalogue fails the build. The pseudo-language's catalogue is the template itself.
include(GNUInstallDirs)
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(MSGEN_PROGRAM msgen REQUIRED)
find_program(XGETTEXT_PROGRAM xgettext REQUIRED)

set(ZUNDER_LANGUAGES de fr es pt_BR)
# ZUNDER_LOCALE_DIR, the build tree's folder of them, is set in InstallLayout.cmake.
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/assets/scene/*.json"
  "${CMAKE_SOURCE_DIR}/assets/resources/texture_packs.json"
  "${CMAKE_SOURCE_DIR}/packaging/*.desktop" "${CMAKE_SOURCE_DIR}/packaging/*.xml.in")
set(pot "${CMAKE_BINARY_DIR}/po/zunder.pot")
add_custom_command(OUTPUT "${pot}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/po"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/extract-texts.sh" "${CMAKE_SOURCE_DIR}" "${pot}"
  DEPENDS ${text_sources} "${CMAKE_SOURCE_DIR}/scripts/extract-texts.sh"
  COMMENT "Extracting the game's texts")

set(catalogues)
foreach(lang IN LISTS ZUNDER_LANGUAGES)
  set(mo "${ZUNDER_LOCALE_DIR}/${lang}/LC_MESSAGES/zunder.mo")
  add_custom_command(OUTPUT "${mo}"
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/check-catalogue.sh" "${pot}" "${CMAKE_SOURCE_DIR}/po/${lang}.po"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${ZUNDER_LOCALE_DIR}/${lang}/LC_MESSAGES"
    COMMAND "${MSGFMT_PROGRAM}" --check -o "${mo}" "${CMAKE_SOURCE_DIR}/po/${lang}.po"
    DEPENDS "${pot}" "${CMAKE_SOURCE_DIR}/po/${lang}.po" "${CMAKE_SOURCE_DIR}/scripts/check-catalogue.sh"
    COMMENT "Checking and compiling the ${lang} catalogue")
  list(APPEND catalogues "${mo}")
  install(FILES "${mo}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES")
endforeach()
set(pseudo "${ZUNDER_LOCALE_DIR}/pseudo/LC_MESSAGES/zunder.mo")
add_custom_command(OUTPUT "${pseudo}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${ZUNDER_LOCALE_DIR}/pseudo/LC_MESSAGES"
  COMMAND "${MSGEN_PROGRAM}" -o "${CMAKE_BINARY_DIR}/po/pseudo.po" "${pot}"
  COMMAND "${MSGFMT_PROGRAM}" -o "${pseudo}" "${CMAKE_BINARY_DIR}/po/pseudo.po"
  DEPENDS "${pot}"
  COMMENT "Compiling the pseudo-language's catalogue")
add_custom_target(catalogues ALL DEPENDS ${catalogues} "${pseudo}")
