orka_fuzz_target(cube_map_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/CubeMapFileFuzz.cpp LIBS orka_rend)
