orka_fuzz_target(socket_address SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/SocketAddressFuzz.cpp LIBS orka_net)
