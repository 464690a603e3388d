orka_fuzz_target(bmp_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/BmpFileFuzz.cpp LIBS orka_rend)
