#pragma once
// The renderer module (the renderer's singletons and console commands) and the
// two renderer class modules; they follow each other in this order in the
// module table.
#include "engine/core/ClassManager.h"

namespace orka::tes2 {

// Each answers a new module with one reference.
IModule* createRendererModule();
IModule* createDirect3DRendererModule();
IModule* createNullRendererModule();

}  // namespace orka::tes2
