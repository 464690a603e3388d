#pragma once
// The texture module: the texture manager singleton and the classes of the
// converter, the mipmap filter, the memory textures and the file handlers.
#include "engine/core/ClassManager.h"

namespace orka::tes2 {

class ITextureManager;

// A new module with one reference.
IModule* createTextureModule();

// What the display does at start-up: creates the video, cube-map, Targa and
// DDS handlers by class id, in that order, and adds them to the manager; a
// class whose module is not registered is left out. Answers how many were
// added.
int addStandardTextureHandlers(ITextureManager& manager, IClassManager& registry);

}  // namespace orka::tes2
