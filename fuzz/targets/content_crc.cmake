orka_fuzz_target(content_crc SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/ContentCrcFuzz.cpp LIBS orka_app)
