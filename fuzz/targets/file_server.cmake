orka_fuzz_target(file_server SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_server.cpp LIBS orka_iofile)
