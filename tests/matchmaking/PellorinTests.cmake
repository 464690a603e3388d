# Tests of the host plug-in: its key map, its answers (linked straight to its
# code) and the built "Pellorin.so" loaded from a temporary game folder.
orka_test(gamespy_host_tests LABEL matchmaking RESOURCE_LOCK matchmaking_query_ports
          SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/KeyMapTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/MatchmakingSettingsTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/PellorinOutputTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/PellorinPluginTest.cpp
                  ${PROJECT_SOURCE_DIR}/tests/engine/net/ChildProcess.cpp
          LIBS orka_gamespy_host orka_matchmaking orka_core)
add_dependencies(gamespy_host_tests Pellorin)
orka_test_paths(gamespy_host_tests
  ORKA_SHIPPED_KEY_MAP=${ORKA_SHIPPED_KEY_MAP}
  ORKA_SHIPPED_SETTINGS=${ORKA_SHIPPED_SETTINGS}
  ORKA_PELLORIN_PLUGIN=$<TARGET_FILE:Pellorin>)
