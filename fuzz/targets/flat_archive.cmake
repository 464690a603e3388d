orka_fuzz_target(flat_archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iofile/FlatArchiveFuzz.cpp
                 LIBS orka_iofile)
