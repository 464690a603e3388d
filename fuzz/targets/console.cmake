orka_fuzz_target(console SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/console/ConsoleFuzz.cpp WHOLE orka_io)
