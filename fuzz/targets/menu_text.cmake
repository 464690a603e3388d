orka_fuzz_target(menu_text
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glyx/MenuTextFuzz.cpp ${PROJECT_SOURCE_DIR}/tests/glyx/support/RecordingSystem.cpp
  WHOLE orka_glyx LIBS orka_core)
