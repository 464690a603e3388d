#include "game/module/DisplayCommandHost.h"

#include "engine/rend/IRenderView.h"
#include "game/module/WorldSize.h"

namespace orka::ks {

tes2::Hook<IDisplayCommandHost*> g_displayCommandHost{"g_displayCommandHost"};
float g_worldSize = 4096.0f;
int32_t g_worldSizeInt = 4096;

bool displayHostExists() { return g_displayCommandHost != nullptr; }
bool displayExists() { return g_displayCommandHost && g_displayCommandHost->hasDisplay(); }
bool renderViewExists() { return tes2::gRenderView != nullptr; }
bool shadowTexturesExist() { return displayExists() && g_displayCommandHost->getShadowTextures(); }
bool hudMapsExist() { return g_displayCommandHost && g_displayCommandHost->getHudMaps(); }
bool videoOptionsPageExist() { return g_displayCommandHost && g_displayCommandHost->getVideoOptions(); }

}  // namespace orka::ks
