orka_fuzz_target(dds_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/DdsFileFuzz.cpp LIBS orka_rend)
