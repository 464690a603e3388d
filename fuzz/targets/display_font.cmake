orka_fuzz_target(display_font SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu/DisplayFontFuzz.cpp LIBS orka_fx_font)
