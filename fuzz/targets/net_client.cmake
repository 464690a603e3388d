orka_fuzz_target(net_client SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/NetClientFuzz.cpp LIBS orka_net)
