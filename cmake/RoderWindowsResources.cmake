# roder_windows_resources(<target> SVG <icon.svg> RC <file.rc.in> MANIFEST <file.manifest.in>):
# renders the icon at the sizes Explorer and the task bar pick from (16, 32, 48 px as
# pictures, 256 px kept as PNG), configures the resource script and the manifest with
# the project's version, and compiles them into the target.
function(roder_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SVG;RC;MANIFEST" "")
  find_program(RODER_RSVG_CONVERT rsvg-convert)
  find_program(RODER_ICOTOOL icotool)
  if(NOT RODER_RSVG_CONVERT OR NOT RODER_ICOTOOL)
    message(FATAL_ERROR "The program's icon needs rsvg-convert (Debian: librsvg2-bin) and icotool (icoutils)")
  endif()
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources")
  set(_pngs "")
  foreach(_size 16 32 48 256)
    list(APPEND _pngs "${_dir}/icon-${_size}.png")
    add_custom_command(OUTPUT "${_dir}/icon-${_size}.png"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${_dir}"
      COMMAND "${RODER_RSVG_CONVERT}" -w ${_size} -h ${_size} -o "${_dir}/icon-${_size}.png" "${ARG_SVG}"
      DEPENDS "${ARG_SVG}" VERBATIM)
  endforeach()
  set(RODER_ICON_FILE "${_dir}/${target}.ico")
  list(POP_BACK _pngs _large)
  add_custom_command(OUTPUT "${RODER_ICON_FILE}"
    COMMAND "${RODER_ICOTOOL}" -c -o "${RODER_ICON_FILE}" ${_pngs} "--raw=${_large}"
    DEPENDS ${_pngs} "${_large}" COMMENT "Making the icon of ${target}" VERBATIM)
  set(RODER_MANIFEST_FILE "${_dir}/${target}.exe.manifest")
  configure_file("${ARG_MANIFEST}" "${RODER_MANIFEST_FILE}" @ONLY)
  set(_rc "${_dir}/${target}.rc")
  configure_file("${ARG_RC}" "${_rc}" @ONLY)
  set_source_files_properties("${_rc}" PROPERTIES OBJECT_DEPENDS "${RODER_ICON_FILE};${RODER_MANIFEST_FILE}")
  target_sources(${target} PRIVATE "${_rc}")
endfunction()
