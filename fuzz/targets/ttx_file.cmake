orka_fuzz_target(ttx_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/TtxFileFuzz.cpp LIBS orka_rend)
