orka_fuzz_target(score_ghosts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/ScoreGhostsFuzz.cpp LIBS orka_game)
