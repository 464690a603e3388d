# Shared build settings and helpers for the project's modules and tests.

set(ORKA_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# At -O3 GCC 12 warns of an overlapping copy inside the standard library's
# string insert wherever "text" + a temporary string is inlined (11 places
# here, none an overlap: a false alarm that GCC 13 no longer gives). Only the
# Release build is touched, so the other builds' command lines and their
# cached compilations stay as they are.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORKA_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()

# orka_unity_sources(<target> <out-var> <sources...>)
# Groups the .cpp files of the source tree into batches of ORKA_UNITY_BATCH,
# each compiled as one translation unit, so the heavy headers are read once a
# batch instead of once a file. A batch file includes its members by their
# path in the source tree (found through the tree's include path), never by an
# absolute path, so a clone in another folder hashes to the same compiler-cache
# entries. Batches are filled in source order: editing a file rebuilds only its
# batch. A file with SKIP_UNITY_BUILD_INCLUSION set, or listed in
# cmake/unity-skip.txt (files whose file-local names clash with a neighbour's;
# scripts/unity-skips.py finds them in a failed build's log), compiles on its own.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-skip.txt ORKA_UNITY_SKIP REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-skip.txt)
function(orka_unity_sources target out)
  if(NOT ORKA_UNITY)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(result "")
  set(batch "")
  set(members "")
  set(count 0)
  set(index 0)
  # A skipped file still counts towards its batch's size, so listing one
  # never moves the other files to other batches.
  foreach(src IN LISTS ARGN ITEMS ORKA_UNITY_END)
    if(src STREQUAL "ORKA_UNITY_END")
      set(flush ON)
    else()
      get_filename_component(abs ${src} ABSOLUTE)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
      get_source_file_property(skip ${abs} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT abs MATCHES "\\.cpp$" OR rel MATCHES "^\\.\\.")
        list(APPEND result ${abs})
        continue()
      endif()
      if(skip OR rel IN_LIST ORKA_UNITY_SKIP)
        list(APPEND result ${abs})
      else()
        list(APPEND members ${abs})
        string(APPEND batch "#include \"${rel}\"\n")
      endif()
      math(EXPR count "${count} + 1")
      set(flush OFF)
      if(count EQUAL ORKA_UNITY_BATCH)
        set(flush ON)
      endif()
    endif()
    if(flush)
      list(LENGTH members size)
      if(size EQUAL 1)
        list(APPEND result ${members})
      elseif(size GREATER 1)
        set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "${batch}" @ONLY)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
          # g++ takes the included members for headers, where a test class
          # deriving from a fixture in an unnamed namespace draws a warning
          # that is meant for headers shared between files.
          set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
        endif()
        list(APPEND result ${file})
      endif()
      math(EXPR index "${index} + 1")
      set(batch "")
      set(members "")
      set(count 0)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# orka_module(<target> [STATIC] [SOURCES ...] [DEPS ...] [PUBLIC_DEPS ...])
# One library per module, made of every .cpp file of its folder unless SOURCES
# are given: static, or shared with ORKA_SHARED unless STATIC is given. Include
# paths are rooted at the source tree, so headers are included as
# "engine/core/Debug.h".
function(orka_module target)
  cmake_parse_arguments(M "STATIC" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT M_SOURCES)
    # A module folder that has no sources yet still yields a library.
    set(M_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${M_SOURCES} "// no sources yet\n")
  endif()
  orka_unity_sources(${target} M_SOURCES ${M_SOURCES})
  if(ORKA_SHARED AND NOT M_STATIC)
    add_library(${target} SHARED ${M_SOURCES})
    # Installed beside the program (cmake/Install.cmake).
    set_property(GLOBAL APPEND PROPERTY ORKA_SHARED_MODULES ${target})
  else()
    add_library(${target} STATIC ${M_SOURCES})
  endif()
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
    set(type "")
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
    endif()
    if(type STREQUAL "SHARED_LIBRARY")
      # A shared module is loaded whole, with its static initialisers.
      target_link_libraries(${target} PRIVATE ${lib})
      continue()
    endif()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    # A library that another linked library also depends on is linked whole
    # once, instead of the two uses conflicting.
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# The tests' precompiled header: GoogleTest and the standard headers most
# tests include, parsed once for the whole test tree instead of once a batch
# (about two fifths of a sanitized test batch's compile time was parsing).
# System headers only, so the header never changes with the project and the
# compiler cache keeps hitting; every test executable reuses the one made by
# this small executable of the same flags.
set(ORKA_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <array> <chrono> <cmath> <cstdint>
  <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <sstream> <string> <thread> <utility> <vector>)
function(orka_test_pch)
  if(TARGET orka_test_pch)
    return()
  endif()
  add_executable(orka_test_pch ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TestPchMain.cpp)
  target_compile_options(orka_test_pch PRIVATE ${ORKA_WARNINGS})
  target_include_directories(orka_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(orka_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(orka_test_pch PRIVATE ${ORKA_TEST_PCH_HEADERS})
endfunction()

# orka_private_network(<var>): the wrapper that runs a command in a network
# namespace of its own, or empty where the machine allows none (user
# namespaces off, no ip tool). ORKA_PRIVATE_NETWORK=OFF keeps the locks.
option(ORKA_PRIVATE_NETWORK "Run the tests that bind fixed ports each in its own network namespace, where possible" ON)
function(orka_private_network var)
  # Looked for once per value of the switch.
  if(NOT "${ORKA_PRIVATE_NETWORK_CHECKED}" STREQUAL "${ORKA_PRIVATE_NETWORK}")
    set(wrapper "")
    find_program(ORKA_UNSHARE unshare)
    find_program(ORKA_IP ip PATHS /usr/sbin /sbin)
    if(ORKA_PRIVATE_NETWORK AND ORKA_UNSHARE AND ORKA_IP)
      execute_process(COMMAND ${ORKA_UNSHARE} -rn ${ORKA_IP} link set lo up
                      RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
      if(NOT failed)
        set(wrapper ${PROJECT_SOURCE_DIR}/scripts/private-network.sh)
      endif()
    endif()
    set(ORKA_PRIVATE_NETWORK_WRAPPER "${wrapper}" CACHE INTERNAL "")
    set(ORKA_PRIVATE_NETWORK_CHECKED "${ORKA_PRIVATE_NETWORK}" CACHE INTERNAL "")
    if(wrapper)
      message(STATUS "Tests that bind fixed ports run each in a private network")
    else()
      message(STATUS "Tests that bind fixed ports run one at a time")
    endif()
  endif()
  set(${var} "${ORKA_PRIVATE_NETWORK_WRAPPER}" PARENT_SCOPE)
endfunction()

# orka_test(<name> LABEL <module> [RESOURCE_LOCK <name>] [SLOT <resource> [LIGHT <filter>] [SERIAL <filter>] [DOUBLE <filter>]] [TIMEOUT <seconds>] [LONG <filter> LONG_TIMEOUT <seconds>] [SOURCES ...] LIBS ... [WHOLE ...] [NO_MAIN] [ISOLATED])
# One GoogleTest executable per module, made of every .cpp file of its folder
# unless SOURCES are given; the tests run from the source folder of the test so
# fixtures beside it are found by relative path. Tests that bind fixed ports
# name a RESOURCE_LOCK: where the machine lets a user make a network namespace,
# each such test runs in one of its own (only a loopback) and they run side by
# side; elsewhere they share the lock, so ctest never runs two of them at once.
# A test with a SLOT takes three slots of that resource while it runs, so a
# resource file given to ctest (test.sh writes one) bounds how many such tests
# run at once; without one, ctest ignores the slots. The GoogleTest tests that
# LIGHT names (a GoogleTest filter of an ISOLATED executable) take one slot:
# they use a fifth of a core where the others use one or more. Those that
# SERIAL names take one slot too, and one at a time (a lock of the
# executable's, "<name>_serial"): they share a file of the source tree, and
# one waiting for the file in the test held its slots idle for minutes. Those
# that DOUBLE names take six: they draw two clients, two cores' worth. The
# LIGHT tests that LONG names have LONG_TIMEOUT in place of TIMEOUT: they wait
# longer for an event that a round's course may not bring soon.
# The executable runs whole, as one CTest test: a process start of a sanitized
# executable costs more than most of its tests, and thousands of them made up
# most of a test run. ISOLATED runs each GoogleTest test in a process of its
# own (tests that start from a fresh process's state, and the program tests),
# listed when ctest starts rather than at build time.
function(orka_test name)
  cmake_parse_arguments(T "NO_MAIN;ISOLATED" "LABEL;RESOURCE_LOCK;SLOT;TIMEOUT;LIGHT;SERIAL;DOUBLE;LONG;LONG_TIMEOUT"
                        "SOURCES;LIBS;WHOLE" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  orka_unity_sources(${name} T_SOURCES ${T_SOURCES})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${ORKA_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ORKA_PCH)
    orka_test_pch()
    target_precompile_headers(${name} REUSE_FROM orka_test_pch)
  endif()
  if(T_WHOLE)
    orka_link_whole(${name} ${T_WHOLE})
  endif()
  # The content writers make the tests' file fixtures.
  target_link_libraries(${name} PRIVATE ${T_LIBS} orka_content)
  if(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  endif()
  set(T_PROPERTIES LABELS ${T_LABEL})
  if(T_RESOURCE_LOCK)
    orka_private_network(private_network)
    if(private_network)
      set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${private_network})
    else()
      list(APPEND T_PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
  endif()
  if(T_TIMEOUT)
    list(APPEND T_PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
  set(T_WEIGHT "")
  if(T_SLOT)
    set(T_WEIGHT RESOURCE_GROUPS ${T_SLOT}:3)
  endif()
  if(T_ISOLATED)
    include(GoogleTest)
    set(T_FILTER "")
    # The serial tests' lock; where the tests already share the port lock, that one serves.
    set(T_SERIAL_LOCK "")
    # The tests without a drawing client are labelled "<label>-simulation",
    # which a selection of "<label>" takes too: the optimised build's run takes
    # only those (test.sh says why). One label: the discovery loses a list's
    # escapes.
    string(REPLACE "LABELS;${T_LABEL}" "LABELS;${T_LABEL}-simulation" T_PROPERTIES_LIGHT "${T_PROPERTIES}")
    if(NOT "RESOURCE_LOCK" IN_LIST T_PROPERTIES)
      set(T_SERIAL_LOCK RESOURCE_LOCK ${name}_serial)
    endif()
    if(T_SLOT AND T_SERIAL)
      gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        TEST_FILTER "${T_SERIAL}"
        PROPERTIES ${T_PROPERTIES_LIGHT} RESOURCE_GROUPS ${T_SLOT}:1 ${T_SERIAL_LOCK}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
    endif()
    if(T_SLOT AND T_LIGHT)
      set(T_LIGHT_OUT "")
      foreach(filter IN ITEMS "${T_SERIAL}" "${T_LONG}")
        if(filter)
          list(APPEND T_LIGHT_OUT "${filter}")
        endif()
      endforeach()
      set(T_LIGHT_FILTER "${T_LIGHT}")
      if(T_LIGHT_OUT)
        list(JOIN T_LIGHT_OUT ":" T_LIGHT_OUT)
        set(T_LIGHT_FILTER "${T_LIGHT}-${T_LIGHT_OUT}")
      endif()
      gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        TEST_FILTER "${T_LIGHT_FILTER}"
        PROPERTIES ${T_PROPERTIES_LIGHT} RESOURCE_GROUPS ${T_SLOT}:1
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
      if(T_LONG AND T_LONG_TIMEOUT)
        gtest_discover_tests(${name}
          WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
          TEST_FILTER "${T_LONG}"
          PROPERTIES ${T_PROPERTIES_LIGHT} TIMEOUT ${T_LONG_TIMEOUT} RESOURCE_GROUPS ${T_SLOT}:1
          DISCOVERY_MODE PRE_TEST
          DISCOVERY_TIMEOUT 60)
      endif()
    endif()
    if(T_SLOT AND T_DOUBLE)
      gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        TEST_FILTER "${T_DOUBLE}"
        PROPERTIES ${T_PROPERTIES} RESOURCE_GROUPS ${T_SLOT}:6
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
    endif()
    # The rest take the usual three slots.
    set(T_OTHERS "")
    if(T_SLOT)
      # LONG as well, so that a LONG test left out of LIGHT is not listed twice.
      foreach(filter IN ITEMS "${T_LIGHT}" "${T_SERIAL}" "${T_DOUBLE}" "${T_LONG}")
        if(filter)
          list(APPEND T_OTHERS "${filter}")
        endif()
      endforeach()
    endif()
    if(T_OTHERS)
      list(JOIN T_OTHERS ":" T_OTHERS)
      set(T_FILTER TEST_FILTER "-${T_OTHERS}")
    endif()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      ${T_FILTER}
      PROPERTIES ${T_PROPERTIES} ${T_WEIGHT}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ${T_PROPERTIES} ${T_WEIGHT})
  endif()
endfunction()
# orka_test_paths(<target> <NAME>=<path>...)
# Paths of the checkout and its build folder that a test or benchmark reads
# (the source tree, built programs and plug-ins, generated content), under the
# names of tests/common/BuildPaths.h. They are not compile definitions: the
# compiler cache hashes a definition as it stands, so a path in one made every
# clone compile the files that use it again. Each build folder writes them
# into one small source of its own instead (orka_test_paths_write), which the
# target links. A path may be a generator expression ($<TARGET_FILE:...>);
# the target still needs add_dependencies on what the path names.
function(orka_test_paths target)
  foreach(entry IN LISTS ARGN)
    if(NOT entry MATCHES "^([A-Z][A-Z0-9_]*)=(.+)$")
      message(FATAL_ERROR "orka_test_paths(${target}): \"${entry}\" is not NAME=path")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    get_property(known GLOBAL PROPERTY ORKA_TEST_PATH_${name} SET)
    if(known)
      get_property(old GLOBAL PROPERTY ORKA_TEST_PATH_${name})
      if(NOT old STREQUAL path)
        message(FATAL_ERROR "orka_test_paths(${target}): ${name} is \"${old}\" already, not \"${path}\"")
      endif()
    else()
      set_property(GLOBAL PROPERTY ORKA_TEST_PATH_${name} "${path}")
      set_property(GLOBAL APPEND PROPERTY ORKA_TEST_PATH_NAMES ${name})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE orka_test_paths)
endfunction()

# Writes the table of every path given to orka_test_paths, once all folders
# are read; the top CMakeLists.txt calls it last. The generated source holds
# this checkout's paths, so it is the one compilation no other clone shares;
# it stays out of any batch.
function(orka_test_paths_write)
  get_property(names GLOBAL PROPERTY ORKA_TEST_PATH_NAMES)
  if(NOT names)
    return()
  endif()
  list(SORT names)
  set(rows "")
  foreach(name IN LISTS names)
    get_property(path GLOBAL PROPERTY ORKA_TEST_PATH_${name})
    if(path MATCHES "\\)orka\"")
      message(FATAL_ERROR "orka_test_paths: the path of ${name} holds )orka\" and cannot be written")
    endif()
    string(APPEND rows "    {\"${name}\", R\"orka(${path})orka\"},\n")
  endforeach()
  set(file ${PROJECT_BINARY_DIR}/generated/tests/BuildPathTable.cpp)
  file(GENERATE OUTPUT ${file} CONTENT
"// Written by the build (orka_test_paths_write in cmake/Orka.cmake): the
// paths of this checkout and build folder that the tests read.
#include \"tests/common/BuildPathTable.h\"

namespace orka::test::detail {

const BuildPathEntry c_buildPaths[] = {
${rows}};
const std::size_t c_buildPathCount = sizeof(c_buildPaths) / sizeof(c_buildPaths[0]);

}  // namespace orka::test::detail
")
  add_library(orka_test_paths STATIC ${PROJECT_SOURCE_DIR}/tests/common/BuildPaths.cpp ${file})
  set_source_files_properties(${file} PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(orka_test_paths PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(orka_test_paths PRIVATE ${ORKA_WARNINGS})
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
