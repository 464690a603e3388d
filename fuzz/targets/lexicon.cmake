orka_fuzz_target(lexicon SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lexicon/LexiconFuzz.cpp LIBS orka_core)
