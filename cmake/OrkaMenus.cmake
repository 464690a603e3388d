# orka_menus(<target> [TOOL <program>] <text>... <folder>)
# Compiles menu texts with menubuild (or the given program of its kind, one
# that knows more classes) into menu files under folder (one file per
# named object, at its registry path) whenever a text or the tool changes.
# Relative texts are taken from the current source folder, a relative folder
# from the current binary folder. A text with an error fails the build and
# nothing is written.
function(orka_menus target)
  set(args ${ARGN})
  set(tool menubuild)
  list(GET args 0 first)
  if(first STREQUAL "TOOL")
    list(GET args 1 tool)
    list(REMOVE_AT args 0 1)
  endif()
  list(LENGTH args count)
  if(count LESS 2)
    message(FATAL_ERROR "orka_menus(${target}): needs texts and a folder")
  endif()
  list(POP_BACK args folder)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(texts)
  foreach(text IN LISTS args)
    cmake_path(ABSOLUTE_PATH text BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND texts ${text})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.menus.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${tool} ${folder} ${texts}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${tool} ${texts}
    COMMENT "Compiling menus of ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
