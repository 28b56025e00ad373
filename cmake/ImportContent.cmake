# tp_import_content(<source dir> <out dir> [TARGET name])
# tp_import_content(SOURCE_DIR <dir> OUT_DIR <dir> [TARGET name])
#
# Imports the SVG colouring pages of a folder into the build tree when the build runs: each
# <source dir>/*.svg becomes <out dir>/Characters/<name>.prefab and <name>.png, each
# <source dir>/murals/*.svg becomes <out dir>/Murals/<name>.prefab and .png (imported as a mural).
# Every template depends on its SVG and on the importer, so a changed drawing is imported again.
# The imports hang off a target built by default (TARGET, default tp_imported_content); the
# variable TP_IMPORTED_CONTENT_TARGET names it in the caller's scope.
function(tp_import_content)
  if(ARGV0 STREQUAL "SOURCE_DIR")
    cmake_parse_arguments(ARG "" "SOURCE_DIR;OUT_DIR;TARGET" "" ${ARGN})
  else()
    cmake_parse_arguments(ARG "" "TARGET" "" ${ARGN})
    list(GET ARGN 0 ARG_SOURCE_DIR)
    list(GET ARGN 1 ARG_OUT_DIR)
  endif()
  if(NOT ARG_SOURCE_DIR OR NOT ARG_OUT_DIR)
    message(FATAL_ERROR "tp_import_content needs a source folder and an output folder")
  endif()
  if(NOT ARG_TARGET)
    set(ARG_TARGET tp_imported_content)
  endif()
  if(NOT TARGET tracepaint-import)
    message(FATAL_ERROR "tp_import_content needs the tracepaint-import target (tools/)")
  endif()
  get_filename_component(source_dir "${ARG_SOURCE_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(out_dir "${ARG_OUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  file(GLOB characters CONFIGURE_DEPENDS "${source_dir}/*.svg")
  file(GLOB murals CONFIGURE_DEPENDS "${source_dir}/murals/*.svg")
  set(outputs "")
  foreach(kind Characters Murals)
    if(kind STREQUAL "Characters")
      set(svgs ${characters})
      set(flags "")
    else()
      set(svgs ${murals})
      set(flags --mural)
    endif()
    foreach(svg ${svgs})
      get_filename_component(name "${svg}" NAME_WE)
      set(prefab "${out_dir}/${kind}/${name}.prefab")
      set(png "${out_dir}/${kind}/${name}.png")
      add_custom_command(
        OUTPUT "${prefab}" "${png}"
        COMMAND tracepaint-import ${flags} --out "${out_dir}/${kind}" "${svg}"
        DEPENDS "${svg}" tracepaint-import
        COMMENT "Importing ${kind}/${name}"
        VERBATIM)
      list(APPEND outputs "${prefab}" "${png}")
    endforeach()
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
  set(TP_IMPORTED_CONTENT_TARGET ${ARG_TARGET} PARENT_SCOPE)
endfunction()
