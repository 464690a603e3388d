#pragma once
// Plug-ins are built with hidden symbols; what the game may look up or the
// plug-in classes' own members are marked with this.
#define ORKA_PLUGIN_API __attribute__((visibility("default")))
