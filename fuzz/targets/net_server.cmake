orka_fuzz_target(net_server SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/NetServerFuzz.cpp LIBS orka_net)
