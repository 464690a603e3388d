orka_fuzz_target(patch_script SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sound/PatchScriptFuzz.cpp LIBS orka_sound
                 WHOLE orka_iofile)
