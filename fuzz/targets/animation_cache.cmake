orka_fuzz_target(animation_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/geom/AnimationCacheFuzz.cpp LIBS orka_geom)
