#pragma once
// What the video options page reaches outside the menus: the renderer's
// display modes and detail switches, the texture manager, the application's
// switches, the game window, the menu fonts and the menu host's messages. The
// application implements this face (the menus do not link it); a page without
// one applies nothing. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::menus {

struct VideoDisplayMode {
  int32_t width = 800;
  int32_t height = 600;
  int32_t depth = 32;
  int32_t refresh = 0;
  bool windowed = false;
};

class IVideoOptionsHost {
 public:
  virtual ~IVideoOptionsHost() = default;
  // The program draws to a display (false for a run without one).
  virtual bool hasDisplay() = 0;
  // ---- renderer ----
  virtual std::vector<VideoDisplayMode> getDisplayModes() = 0;
  virtual VideoDisplayMode getCurrentDisplayMode() = 0;
  // False when the display refuses the mode (the old one stays).
  virtual bool setDisplayMode(const VideoDisplayMode& mode) = 0;
  virtual void setGammaFactor(float gamma) = 0;
  virtual void setGlobalLodPercent(float percent) = 0;
  // The "StandardMesh" sub-shader builder's lightmap switch.
  virtual void setShaderLightmaps(bool on) = 0;
  // Stores the level and reloads every texture.
  virtual void setTextureReductionLevel(int32_t level) = 0;
  // ---- geometry and world objects ----
  virtual void setObjectLightmaps(bool on) = 0;
  virtual void setTreeDistanceFactor(float factor) = 0;
  virtual void setLodObjectDistanceLodFactor(float factor) = 0;
  // ---- application ----
  virtual bool getAllowAllRefreshRates() = 0;
  virtual void setMipMapBias(float bias) = 0;
  virtual void setShadows(bool on) = 0;
  virtual void setEnvironmentMapping(bool on) = 0;
  virtual void setTerrainDetail(float detail) = 0;
  virtual void applyTerrainQuality() = 0;
  virtual void setViewDistance(float distance) = 0;
  // Grows or shrinks the game window by the differences, its position kept.
  virtual void resizeWindow(int32_t widthChange, int32_t heightChange) = 0;
  // ---- fonts and the menu host ----
  // Hands the width to the named menu font; false when the GUI has not loaded it.
  virtual bool setFontScreenWidth(const std::string& font, int32_t width, bool force) = 0;
  virtual void notifyFontsChanged() = 0;
  // The menu's message list takes the width and rebuilds its cells.
  virtual void setMessageListWidth(int32_t width) = 0;
  virtual void showWaitMessage(const std::string& key) = 0;
  virtual void hideMessage() = 0;
};

}  // namespace orka::menus
