orka_fuzz_target(menu_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glyx/MenuFileFuzz.cpp ${PROJECT_SOURCE_DIR}/tests/glyx/support/RecordingSystem.cpp
  WHOLE orka_glyx LIBS orka_core)
