# Shared build settings and helpers for the project's modules and tests.

set(ORKA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# orka_module(<target> [SOURCES ...] [DEPS ...] [PUBLIC_DEPS ...])
# One static library per module, made of every .cpp file of its folder unless
# SOURCES are given. Include paths are rooted at the source tree, so headers are
# included as "engine/core/Debug.h".
function(orka_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT M_SOURCES)
    # A module folder that has no sources yet still yields a library.
    set(M_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${M_SOURCES} "// no sources yet\n")
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${ORKA_WARNINGS})
  if(M_PUBLIC_DEPS)
    target_link_libraries(${target} PUBLIC ${M_PUBLIC_DEPS})
  endif()
  if(M_DEPS)
    target_link_libraries(${target} PRIVATE ${M_DEPS})
  endif()
endfunction()

# Static console commands and class tables register themselves from static
# initialisers, so the libraries that hold them are linked whole.
function(orka_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    # A library that another linked library also depends on is linked whole
    # once, instead of the two uses conflicting.
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# orka_test(<name> LABEL <module> [RESOURCE_LOCK <name>] [SOURCES ...] LIBS ... [WHOLE ...] [NO_MAIN])
# One GoogleTest executable per module, made of every .cpp file of its folder
# unless SOURCES are given; the tests run from the source folder of the test so
# fixtures beside it are found by relative path. Tests that bind fixed ports
# share a RESOURCE_LOCK, so ctest never runs two of them at once.
function(orka_test name)
  cmake_parse_arguments(T "NO_MAIN" "LABEL;RESOURCE_LOCK" "SOURCES;LIBS;WHOLE" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${ORKA_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(T_WHOLE)
    orka_link_whole(${name} ${T_WHOLE})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  endif()
  set(T_PROPERTIES LABELS ${T_LABEL})
  if(T_RESOURCE_LOCK)
    list(APPEND T_PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ${T_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/OrkaMenus.cmake)

# The game folder's plug-in folder: the running program's folder (app/) and
# its "MultiplayerServers/".
set(ORKA_PLUGIN_FOLDER ${PROJECT_BINARY_DIR}/app/MultiplayerServers)

# orka_plugin(<name> SOURCES ... [LIBS ...] [FILES ...])
# A matchmaking plug-in "<name>.so" in ORKA_PLUGIN_FOLDER: position-independent,
# linking no engine library, with its own copy of the matchmaking data classes,
# and exporting only what its code marks for export (the symbols of the static
# libraries it takes in stay inside). The program's C++ run-time serves it.
# FILES are copied beside it.
function(orka_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS;FILES" ${ARGN})
  add_library(${name} SHARED ${P_SOURCES} ${ORKA_MATCHMAKING_DATA_SOURCE})
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON PREFIX "" OUTPUT_NAME ${name}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${ORKA_PLUGIN_FOLDER})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ORKA_WARNINGS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  set(sanitized OFF)
  if(ORKA_FUZZ OR CMAKE_CXX_FLAGS MATCHES "sanitize=[^ ]*undefined")
    set(sanitized ON)
    # The matchmaking objects' type information lives in the program.
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr)
  endif()
  # clang leaves the sanitizers' run-time to the program, so a sanitized
  # plug-in built by it keeps those symbols open.
  if(NOT (sanitized AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  if(P_LIBS)
    target_link_libraries(${name} PRIVATE ${P_LIBS})
  endif()
  foreach(file IN LISTS P_FILES)
    get_filename_component(file_name ${file} NAME)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${ORKA_PLUGIN_FOLDER}/${file_name})
  endforeach()
endfunction()
