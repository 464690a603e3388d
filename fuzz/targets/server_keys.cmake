orka_fuzz_target(server_keys SOURCES ${CMAKE_CURRENT_LIST_DIR}/../matchmaking/ServerKeysFuzz.cpp LIBS orka_gamespy_list)
