orka_fuzz_target(shader_description SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/ShaderDescriptionFuzz.cpp LIBS orka_rend)
