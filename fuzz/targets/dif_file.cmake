orka_fuzz_target(dif_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu/DifFileFuzz.cpp LIBS orka_menu orka_iofile)
