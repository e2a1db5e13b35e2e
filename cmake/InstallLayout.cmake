# Where the game and its data are installed, and the one rule that joins them:
# the game looks for its data at ZUNDER_DATA_FROM_BIN from its own folder,
# installed or in the build tree, so the binary holds no absolute path.
include(GNUInstallDirs)
set(ZUNDER_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zunder" CACHE STRING
  "Folder of the game's data below the install prefix (Debian: share/games/zunder)")
file(RELATIVE_PATH ZUNDER_DATA_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${ZUNDER_INSTALL_DATADIR}")
# The translations' catalogues, LANG/LC_MESSAGES/zunder.mo, found by the same kind of rule.
file(RELATIVE_PATH ZUNDER_LOCALE_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${CMAKE_INSTALL_LOCALEDIR}")

# The build tree mirrors the installed layout: the data folder beside bin/ is a
# link to the source tree's assets.
cmake_path(ABSOLUTE_PATH ZUNDER_DATA_FROM_BIN BASE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  NORMALIZE OUTPUT_VARIABLE build_data_dir)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${build_data_dir}" NORMALIZE inside)
if(NOT inside)
  message(FATAL_ERROR "${ZUNDER_INSTALL_DATADIR} is not below the prefix beside ${CMAKE_INSTALL_BINDIR}")
endif()
cmake_path(GET build_data_dir PARENT_PATH build_data_parent)
file(MAKE_DIRECTORY "${build_data_parent}")
file(RELATIVE_PATH build_data_target "${build_data_parent}" "${ZUNDER_ASSET_DIR}")
file(CREATE_LINK "${build_data_target}" "${build_data_dir}" SYMBOLIC)
# The catalogues are compiled straight into the build tree's copy of that layout.
cmake_path(ABSOLUTE_PATH ZUNDER_LOCALE_FROM_BIN BASE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  NORMALIZE OUTPUT_VARIABLE ZUNDER_LOCALE_DIR)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${ZUNDER_LOCALE_DIR}" NORMALIZE inside)
if(NOT inside)
  message(FATAL_ERROR "${CMAKE_INSTALL_LOCALEDIR} is not below the prefix beside ${CMAKE_INSTALL_BINDIR}")
endif()
