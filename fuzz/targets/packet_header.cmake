orka_fuzz_target(packet_header SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/PacketHeaderFuzz.cpp LIBS orka_net)
