orka_fuzz_target(font_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu/FontFileFuzz.cpp LIBS orka_menu orka_iofile)
