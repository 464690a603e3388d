orka_fuzz_target(lexicon SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexicon.cpp LIBS orka_core)
