orka_fuzz_target(spawn_groups SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/SpawnGroupsFuzz.cpp LIBS orka_game)
