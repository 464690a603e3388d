orka_fuzz_target(bone_animation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/geom/BoneAnimationFuzz.cpp LIBS orka_geom)
