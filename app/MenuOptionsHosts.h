#pragma once
// The video and sound option pages over the application's renderer, window
// and sound, and the menu's sound and music faces over the engine's sound.
// Each is made for the application object's life and reaches the engine's
// singletons when it acts, so a run without a renderer or sound device gets
// pages that change nothing there.
#include <memory>

#include "menus/KsMenuHosts.h"
#include "menus/PageManagers.h"
#include "menus/VideoOptionsHosts.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class Setup;

std::unique_ptr<menus::IVideoOptionsPage> makeVideoOptionsPage(Setup& setup);
std::unique_ptr<menus::ISoundOptionsPage> makeSoundOptionsPage(Setup& setup);
std::unique_ptr<menus::IMenuSound> makeMenuSound(Setup& setup);
std::unique_ptr<menus::IMenuSoundScripts> makeMenuSoundScripts(Setup& setup);

// The start-up's menu music: the music file names the console set go to the
// menu, then its music streams are made. The menu's sound objects are its own
// setUpSounds, run once before. Run once the menu holds its sound page and its
// sound links, after the sound options were read.
void openMenuMusic(Setup& setup, menus::KsMenu& menu);

// The video page's host: the renderer, the texture manager, the geometry
// switches, the application's switches, the game window and the process's
// menu (its fonts, message list and texts).
class SetupVideoOptionsHost final : public menus::IVideoOptionsHost {
 public:
  explicit SetupVideoOptionsHost(Setup& setup) : m_setup(setup) {}

  bool hasDisplay() override;
  std::vector<menus::VideoDisplayMode> getDisplayModes() override;
  menus::VideoDisplayMode getCurrentDisplayMode() override;
  bool setDisplayMode(const menus::VideoDisplayMode& mode) override;
  void setGammaFactor(float gamma) override;
  void setGlobalLodPercent(float percent) override;
  void setShaderLightmaps(bool on) override;
  void setTextureReductionLevel(int32_t level) override;
  void setObjectLightmaps(bool on) override;
  void setTreeDistanceFactor(float factor) override;
  void setLodObjectDistanceLodFactor(float factor) override;
  bool getAllowAllRefreshRates() override;
  void setMipMapBias(float bias) override;
  void setShadows(bool on) override;
  void setEnvironmentMapping(bool on) override;
  void setTerrainDetail(float detail) override;
  void applyTerrainQuality() override;
  void setViewDistance(float distance) override;
  void resizeWindow(int32_t widthChange, int32_t heightChange) override;
  bool setFontScreenWidth(const std::string& font, int32_t width, bool force) override;
  void notifyFontsChanged() override;
  void setMessageListWidth(int32_t width) override;
  void showWaitMessage(const std::string& key) override;
  void hideMessage() override;

  float getTerrainDetail() const { return m_terrainDetail; }

 private:
  Setup& m_setup;
  // The effects quality's terrain detail; medium until the page sets it.
  float m_terrainDetail = 0.5f;
};

}  // namespace orka::ks
