orka_fuzz_target(stream_sections SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/net/StreamSectionsFuzz.cpp LIBS orka_net)
