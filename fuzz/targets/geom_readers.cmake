orka_fuzz_target(geom_readers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/geom/GeomReadersFuzz.cpp LIBS orka_geom orka_iofile orka_io orka_core)
