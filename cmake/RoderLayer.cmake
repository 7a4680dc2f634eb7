# roder_layer(<target> FOLDERS <folder>... [USES <folder>...]): the target's own folders, in
# order from the bottom up, and the folders of the libraries below it. A source in the Nth of
# FOLDERS may include project headers from the first N of FOLDERS and from USES only; any
# other include of a project folder, quoted or in angle brackets, fails the build before the
# target compiles.
function(roder_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FOLDERS;USES")
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_files "")
  foreach(_source IN LISTS _sources)
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_dir}" OUTPUT_VARIABLE _file)
    list(APPEND _files "${_file}")
  endforeach()
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}-layer.cmake")
  file(WRITE "${_list}" "set(LAYER ${target})\nset(ROOT \"${PROJECT_SOURCE_DIR}\")\n"
                        "set(FOLDERS \"${ARG_FOLDERS}\")\nset(USES \"${ARG_USES}\")\n"
                        "set(SOURCES \"${_files}\")\n")
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}-layer.stamp")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DLIST=${_list}" "-DSTAMP=${_stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
    DEPENDS ${_files} "${_list}" "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${_stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()
