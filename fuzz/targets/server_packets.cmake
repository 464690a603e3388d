orka_fuzz_target(server_packets SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game/ServerPacketsFuzz.cpp LIBS orka_game)
