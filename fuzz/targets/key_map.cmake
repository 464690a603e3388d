orka_fuzz_target(key_map SOURCES ${CMAKE_CURRENT_LIST_DIR}/../matchmaking/KeyMapFuzz.cpp LIBS orka_gamespy_config)
