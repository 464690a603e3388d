orka_fuzz_target(query_server SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/matchmaking/QueryParseFuzz.cpp
                 LIBS orka_gamespy_protocol)
