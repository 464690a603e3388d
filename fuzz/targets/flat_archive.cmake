orka_fuzz_target(flat_archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive/FlatArchiveFuzz.cpp LIBS orka_iofile)
