orka_fuzz_target(stream SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/stream/StreamFuzz.cpp LIBS orka_io)
