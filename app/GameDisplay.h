#pragma once
// The game's display: drawing settings the console reads and writes, and the
// window and renderer bring-up steps start-up calls. Until the display is
// filled in, each bring-up step only does what a dedicated server needs.
#include "engine/rend/AppServices.h"

namespace orka::ks {

class GameDisplay {
 public:
  GameDisplay() : fullScreen(!tes2::gNoDisplay) {}
  GameDisplay(const GameDisplay&) = delete;
  GameDisplay& operator=(const GameDisplay&) = delete;

  bool registerTextureHandlers() { return true; }
  bool registerShaderHandler() { return true; }
  bool openWindow() { return true; }
  bool createShadowTextures() { return true; }
  bool createDecalManager() { return true; }
  bool createPatchShaderBuilder() { return true; }
  bool createObjectDrawer() { return true; }
  // The window has the input focus (a headless run always has it).
  bool hasFocus() const { return true; }

  bool worldBorderFog = false;
  bool fullScreen;
  int32_t qualityClass = 1;
  float viewDistance = 500.0f;
  bool vertexFogEnable = true;
  float fogStart = 75.0f;
  float fogEnd = 500.0f;
  float mipMapBias = 0.0f;
  bool consoleVisible = false;
};

}  // namespace orka::ks
