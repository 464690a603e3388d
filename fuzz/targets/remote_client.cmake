orka_fuzz_target(remote_client SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/remote/RemoteClientFuzz.cpp LIBS orka_iofile)
