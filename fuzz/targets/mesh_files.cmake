orka_fuzz_target(mesh_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/geom/MeshFilesFuzz.cpp LIBS orka_geom orka_iofile orka_io orka_core)
