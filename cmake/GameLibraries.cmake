# One library per game folder, tp_<folder>, whose game links are exactly the folder's row in
# cmake/IncludeRules.txt: the table the include check holds the sources to is the one the build
# links, so the two cannot drift, and a row that reaches up fails to configure.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeRulesRead.cmake)
tp_read_include_rules(${PROJECT_SOURCE_DIR}/cmake/IncludeRules.txt)

# tp_game_library(<folder> LINKS <platform and system libraries>...): every .cpp of the folder.
function(tp_game_library folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  get_property(folders GLOBAL PROPERTY TP_GAME_FOLDERS)
  if(NOT folder IN_LIST folders)
    message(FATAL_ERROR "${folder}/ has no row in cmake/IncludeRules.txt")
  endif()
  get_property(rules GLOBAL PROPERTY TP_RULES_${folder})
  set(game_links "")
  foreach(below IN LISTS rules)
    list(APPEND game_links tp_${below})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  tp_library(tp_${folder} SOURCES ${sources} LINKS ${game_links} ${ARG_LINKS})
  set_property(TARGET tp_${folder} PROPERTY TP_GAME_LINKS "${game_links}")
endfunction()
