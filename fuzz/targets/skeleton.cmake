orka_fuzz_target(skeleton SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/geom/SkeletonFuzz.cpp LIBS orka_geom)
