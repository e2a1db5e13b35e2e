# Unity builds: a target's .cpp files compiled a few at a time in one unit, so
# the headers they share are read and their inline code generated once a unit.
# File-local helpers of one target therefore need names of their own.
#
# The units name their files relative to themselves (CMake's own units use
# absolute paths), so every worktree writes the same units and ccache shares
# their objects between checkouts.
function(zunder_unity_build target batch)
  get_target_property(listed ${target} SOURCES)
  list(FILTER listed INCLUDE REGEX "\\.cpp$")
  set(sources)
  foreach(source IN LISTS listed)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources "${source}")
  endforeach()
  list(SORT sources)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/unity")
  set(units)
  set(content "")
  set(count 0)
  list(LENGTH sources total)
  set(seen 0)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${dir}" "${source}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR seen "${seen} + 1")
    if(count EQUAL batch OR seen EQUAL total)
      list(LENGTH units index)
      set(unit "${dir}/${target}_${index}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
      list(APPEND units "${unit}")
      set(content "")
      set(count 0)
    endif()
  endforeach()
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${units})
endfunction()
