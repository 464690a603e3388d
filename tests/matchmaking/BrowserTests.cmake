# Tests of the browser plug-ins: the built "Quorvel.so" and "Tivvane.so"
# loaded from a temporary game folder, their services and the LAN discovery
# of the list client linked straight in. They bind the LAN ports 22000 to 22010.
orka_test(gamespy_browser_tests LABEL matchmaking RESOURCE_LOCK matchmaking_query_ports
          SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/QuorvelPluginTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/TivvanePluginTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/LanDiscoveryTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/BrowserServiceTest.cpp
          LIBS orka_gamespy_quorvel orka_gamespy_tivvane orka_gamespy_browser orka_gamespy_list orka_matchmaking
               orka_core)
add_dependencies(gamespy_browser_tests Quorvel Tivvane)
orka_test_paths(gamespy_browser_tests
  ORKA_SHIPPED_KEY_MAP=${ORKA_SHIPPED_KEY_MAP}
  ORKA_QUORVEL_PLUGIN=$<TARGET_FILE:Quorvel>
  ORKA_TIVVANE_PLUGIN=$<TARGET_FILE:Tivvane>)
