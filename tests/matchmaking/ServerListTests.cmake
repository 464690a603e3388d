# Tests of the browsers' server list client: records, the query pump against
# responders of the test, and the master exchange against a fake master, all
# on 127.0.0.1 with ports the system picks.
orka_test(gamespy_list_tests LABEL matchmaking
          SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/ServerRecordTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/ServerListQueryTest.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/gamespy/ServerListMasterTest.cpp
          LIBS orka_gamespy_list)
