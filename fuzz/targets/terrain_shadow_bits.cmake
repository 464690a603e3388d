orka_fuzz_target(terrain_shadow_bits SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/terrain/ShadowBitsFuzz.cpp
                 LIBS orka_terrain orka_geom orka_iofile orka_io orka_core)
