orka_fuzz_target(console_script SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/console/ConsoleScriptFuzz.cpp
                 WHOLE orka_io)
