orka_fuzz_target(zip_archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/archive/ZipArchiveFuzz.cpp LIBS orka_iofile)
