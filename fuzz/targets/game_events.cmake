orka_fuzz_target(game_events SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/GameEventsFuzz.cpp LIBS orka_game)
