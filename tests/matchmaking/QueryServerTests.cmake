# Tests of the plug-ins' protocol code (query server, validation coder, list
# decipher), linked straight to the static library so a test clock can stand
# in for the system tick.
orka_test(gamespy_protocol_tests LABEL matchmaking RESOURCE_LOCK matchmaking_query_ports
          SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ValidationCoderTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ListCipherTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/QueryServerTest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/QueryServerLifeTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/QueryServerFloodTest.cpp
                  # The query tool runs as a child of the flood test.
                  ${PROJECT_SOURCE_DIR}/tests/engine/net/ChildProcess.cpp
          LIBS orka_gamespy_protocol)
orka_test_paths(gamespy_protocol_tests ORKA_SOURCE_DIR=${PROJECT_SOURCE_DIR})
