orka_fuzz_target(shader_assembler SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/ShaderAssemblerFuzz.cpp LIBS orka_platform_d3d8)
