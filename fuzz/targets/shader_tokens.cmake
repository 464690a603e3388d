orka_fuzz_target(shader_tokens SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/ShaderTokensFuzz.cpp LIBS orka_platform_d3d8 orka_core)
