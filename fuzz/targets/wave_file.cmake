orka_fuzz_target(wave_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sound/WaveFileFuzz.cpp LIBS orka_sound
                 WHOLE orka_iofile)
