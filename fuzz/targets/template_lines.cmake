# orka_net stands between the game and the world so that the world, linked
# whole for its static commands, comes once after everything that needs it.
# The effects and the sky they depend on come before the world too.
orka_fuzz_target(template_lines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/templates/TemplateLinesFuzz.cpp
                 WHOLE orka_game orka_net
                       orka_effects orka_sky
                       orka_world_physics orka_world LIBS orka_iofile orka_io orka_core)
