orka_fuzz_target(strategic_grid SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ai/StrategicGridFuzz.cpp
                 LIBS orka_ai_bot orka_game orka_world orka_geom orka_iofile orka_io orka_core)
