orka_fuzz_target(remote_console SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/RemoteConsoleFuzz.cpp LIBS orka_net)
