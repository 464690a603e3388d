# orka_menus(<target> [TOOL <program>] <text>... <folder>)
# Compiles menu texts with menubuild (or the given program of its kind, one
# that knows more classes) into menu files under folder (one file per
# named object, at its registry path) whenever a text or the tool changes.
# The files are made afresh in <target>.menus.d beside the stamp, copied into
# folder, and listed (paths below folder) in <target>.menus.list, so that what
# is packed follows the texts even when folder keeps files of removed texts.
# Relative texts are taken from the current source folder, a relative folder
# from the current binary folder. A text with an error fails the build and
# nothing is written.
set(ORKA_MENUS_PUBLISH ${CMAKE_CURRENT_LIST_DIR}/OrkaMenusPublish.cmake)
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
  set(made ${CMAKE_CURRENT_BINARY_DIR}/${target}.menus.d)
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}.menus.list)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${list}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${made}
    COMMAND ${tool} ${made} ${texts}
    COMMAND ${CMAKE_COMMAND} -DFROM=${made} -DTO=${folder} -DLIST=${list} -P ${ORKA_MENUS_PUBLISH}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${tool} ${texts} ${ORKA_MENUS_PUBLISH}
    COMMENT "Compiling menus of ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
