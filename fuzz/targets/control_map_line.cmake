orka_fuzz_target(control_map_line SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu/ControlMapLineFuzz.cpp
  LIBS orka_menus orka_input orka_core)
