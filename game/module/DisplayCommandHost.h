#pragma once
// What the renderer, shadow, hud, console and menu commands reach of the
// application object and its display. The application installs one host for
// its life; the parts of it that exist later (the display, its shadow
// textures, the menu's maps, the video options page) answer null until then.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class ShadowTextures;
}

namespace orka::ks {

// The display's switches that commands read and write directly.
enum class DisplaySwitch : uint8_t {
  DrawObjects,
  DrawTransparentObjects,
  DrawOpaqueObjects,
  DrawTrees,
  DrawTerrain,
  DrawTranslucent,
  DrawSky,
  Wireframe,
  UseTrilinearFiltering,
  ExtrapolateFrame,
  ShowClientPredictionStatus,
  DrawFpsGraph,
};

// The application object's own switches.
enum class SetupSwitch : uint8_t {
  AllowAllRefreshRates,
  UseFrustumClipping,
  DebugOutputOnlyToFile,
  ShowFPS,
  ShowStats,
  ShowNetGraph,
  ShowAIStats,
  ShowNetworkInfo,
};

// The HUD's small map switch and the menu's full-screen and debug maps.
class IHudMaps {
 public:
  virtual ~IHudMaps() = default;
  virtual bool getThumbnailMap() = 0;
  virtual void setThumbnailMap(bool on) = 0;
  virtual bool getFullscreenMap() = 0;
  // On while the submarine page holds its submerged state, else inverted.
  virtual void toggleFullscreenMap() = 0;
  virtual void toggleDebugMap() = 0;
};

// The front end's video options page.
class IVideoOptions {
 public:
  virtual ~IVideoOptions() = default;
  // To the preset being read while a quality preset script runs, else the current "Shadows".
  virtual void setShadows(bool on) = 0;
  virtual float getGammaFactor() = 0;
  // Stored, and handed to the renderer's gamma.
  virtual void setGammaFactor(float factor) = 0;
  // The page's view distance; -1 until something sets it.
  virtual float getViewDistance() { return -1.0f; }
  virtual void setViewDistance(float /*distance*/) {}
};

class IDisplayCommandHost {
 public:
  virtual ~IDisplayCommandHost() = default;

  // The application object's values.
  virtual bool& setupSwitch(SetupSwitch which) = 0;
  virtual float getLockFps() = 0;
  // Refuses a value that is not above 0 (the frame limiter divides by it).
  virtual void setLockFps(float fps) = 0;
  virtual float getEngineSpeed() = 0;
  virtual void setEngineSpeed(float factor) = 0;
  // Re-grids the object manager over (0, 0)-(n, n).
  virtual void setWorldsize(int32_t n) = 0;
  virtual int32_t getWorldsize() = 0;
  // Names compare without regard to case; an existing name keeps its first path.
  virtual void setIntroMoviePath(const std::string& name, const std::string& path) = 0;
  virtual std::string getIntroMoviePath(const std::string& name) = 0;

  // The application object's forwarders to its display.
  virtual void setVertexFogEnable(bool on) = 0;
  virtual bool getVertexFogEnable() = 0;
  virtual void setFogStart(float value) = 0;
  virtual float getFogStart() = 0;
  virtual void setFogEnd(float value) = 0;
  virtual float getFogEnd() = 0;
  virtual void setFogColorVec(const tes2::Vec3& colour) = 0;
  virtual tes2::Vec3 getFogColorVec() = 0;
  virtual void setMipMapBias(float bias) = 0;
  virtual float getMipMapBias() = 0;
  // Ignored in a tool mode; 0 without a display device.
  virtual void setFullScreen(bool on) = 0;
  virtual bool getFullScreen() = 0;
  virtual void setDiffuseColor(const tes2::Vec3& colour) = 0;
  virtual tes2::Vec3 getDiffuseColor() = 0;
  virtual void setSpecularColor(const tes2::Vec3& colour) = 0;
  virtual tes2::Vec3 getSpecularColor() = 0;
  virtual void setAmbientColor(const tes2::Vec3& colour) = 0;
  virtual tes2::Vec3 getAmbientColor() = 0;
  virtual void setGlobalAmbientColor(const tes2::Vec3& colour) = 0;
  virtual tes2::Vec3 getGlobalAmbientColor() = 0;
  virtual void setUseDynamicEnvmap(bool on) = 0;
  virtual bool getUseDynamicEnvmap() = 0;
  virtual void setCoverPlaneRemovalHeight(int32_t height) = 0;
  virtual int32_t getCoverPlaneRemovalHeight() = 0;

  // The display itself; the members below only while it exists.
  virtual bool hasDisplay() = 0;
  virtual bool& displaySwitch(DisplaySwitch which) = 0;
  virtual int32_t& numberOfActiveShadows() = 0;
  virtual void playBink(const std::string& path, float skipTime) = 0;
  virtual void createBackBufferImage() = 0;
  virtual tes2::ShadowTextures* getShadowTextures() = 0;

  virtual IHudMaps* getHudMaps() = 0;
  virtual IVideoOptions* getVideoOptions() = 0;
  // The application's shadows switch, for a game run without menus (no video
  // options page to hold the setting).
  virtual void setShadowsSwitch(bool /*on*/) {}
};

// Set while the application object lives.
extern tes2::Hook<IDisplayCommandHost*> g_displayCommandHost;

// Availability tests of these commands.
bool displayHostExists();
bool displayExists();
bool renderViewExists();
bool shadowTexturesExist();
bool hudMapsExist();
bool videoOptionsPageExist();

}  // namespace orka::ks
