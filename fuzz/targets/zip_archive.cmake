orka_fuzz_target(zip_archive SOURCES ${CMAKE_CURRENT_LIST_DIR}/zip_archive.cpp LIBS orka_iofile)
