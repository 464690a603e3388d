orka_fuzz_target(soldier_ghosts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/SoldierGhostsFuzz.cpp LIBS orka_game)
