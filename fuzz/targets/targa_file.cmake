orka_fuzz_target(targa_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/TargaFileFuzz.cpp LIBS orka_rend)
