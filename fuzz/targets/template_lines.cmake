orka_fuzz_target(template_lines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/templates/TemplateLinesFuzz.cpp
                 WHOLE orka_game orka_world LIBS orka_iofile orka_io orka_core)
