orka_fuzz_target(texture_pre_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/TexturePreCacheFuzz.cpp LIBS orka_rend)
