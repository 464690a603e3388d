orka_fuzz_target(distributions SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/effects/DistributionsFuzz.cpp LIBS orka_core)
