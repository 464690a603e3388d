orka_fuzz_target(cluster_cache SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rend/ClusterCacheFuzz.cpp
                 LIBS orka_rend_dx8 orka_iofile)
