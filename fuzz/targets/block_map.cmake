orka_fuzz_target(block_map SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ai/BlockMapFuzz.cpp
                 LIBS orka_ai_bot orka_game orka_world orka_geom orka_iofile orka_io orka_core)
