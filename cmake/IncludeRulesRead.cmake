# Reads the include rules (cmake/IncludeRules.txt) and refuses a table that is not a chain of
# floors: a folder may list only folders on the rows above its own, so no two folders can reach
# each other. Included by the build, which links each game library to exactly its row; also runs
# alone: cmake -DRULES=<file> -P cmake/IncludeRulesRead.cmake (the include-rules test does).
#
# After tp_read_include_rules(<file>): the global property TP_GAME_FOLDERS lists the folders,
# lowest first, and TP_RULES_<folder> each folder's row.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
function(tp_read_include_rules file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "include rules: cannot read ${file}")
  endif()
  file(STRINGS "${file}" lines)
  set(folders "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields folder)
    if(folder IN_LIST folders)
      message(FATAL_ERROR "include rules ${file}: ${folder} has two rows")
    endif()
    foreach(below IN LISTS fields)
      if(NOT below IN_LIST folders)
        message(FATAL_ERROR "include rules ${file}: ${folder} may include ${below}, which is not on a row "
                            "above it; every folder lists only lower floors, so no two folders include each other")
      endif()
    endforeach()
    list(APPEND folders ${folder})
    set_property(GLOBAL PROPERTY TP_RULES_${folder} "${fields}")
  endforeach()
  set_property(GLOBAL PROPERTY TP_GAME_FOLDERS "${folders}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED RULES)
  tp_read_include_rules("${RULES}")
endif()
