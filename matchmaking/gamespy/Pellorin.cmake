# The plug-ins' key map and settings readers, and the host plug-in's service,
# position-independent for the plug-in and the tests. The service is an object
# library: its class's members are the plug-in's own exports, which the static
# libraries a plug-in takes in never give.
add_library(orka_gamespy_config STATIC KeyMap.cpp MatchmakingSettings.cpp LibraryFolder.cpp)
add_library(orka_gamespy_host OBJECT Pellorin.cpp PellorinOutput.cpp)
# Code a plug-in takes in: position-independent, symbols hidden unless marked.
function(orka_plugin_code lib)
  set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${lib} PRIVATE ${ORKA_WARNINGS})
  if(ORKA_FUZZ OR CMAKE_CXX_FLAGS MATCHES "sanitize=[^ ]*undefined")
    target_compile_options(${lib} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()
orka_plugin_code(orka_gamespy_config)
orka_plugin_code(orka_gamespy_host)
target_link_libraries(orka_gamespy_config PUBLIC ${CMAKE_DL_LIBS})
target_link_libraries(orka_gamespy_host PUBLIC orka_gamespy_config orka_gamespy_protocol)

set(ORKA_SHIPPED_KEY_MAP ${CMAKE_CURRENT_SOURCE_DIR}/GameSpyKeyMap.ini CACHE INTERNAL "The key map the plug-ins ship with")
set(ORKA_SHIPPED_SETTINGS ${CMAKE_CURRENT_SOURCE_DIR}/Matchmaking.ini CACHE INTERNAL "The settings the plug-ins ship with")

orka_plugin(Pellorin SOURCES PellorinExports.cpp LIBS orka_gamespy_host
            FILES ${ORKA_SHIPPED_KEY_MAP} ${ORKA_SHIPPED_SETTINGS})
