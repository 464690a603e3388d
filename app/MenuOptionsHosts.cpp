#include "app/MenuOptionsHosts.h"

#include <algorithm>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/menu/Tes2System.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/IWindow.h"
#include "engine/world/ILodObject.h"
#include "game/module/DisplayCommandHost.h"
#include "menus/EngineMenuSounds.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "menus/SoundOptionsPage.h"
#include "menus/VideoOptionsPage.h"
#include "platform/window/Window.h"

namespace orka::ks {

using namespace tes2;

namespace {

menus::VideoDisplayMode toPageMode(const DisplayMode& mode) {
  menus::VideoDisplayMode out;
  out.width = mode.width;
  out.height = mode.height;
  out.depth = mode.bitsPerPixel;
  out.refresh = mode.refreshRate;
  out.windowed = mode.windowed != 0;
  return out;
}

geom::IStandardMeshSubShaderBuilder* standardMeshBuilder() {
  ISubShaderBuilder* builder = gShaderManager ? gShaderManager->getSubShaderBuilder("StandardMesh") : nullptr;
  return builder ? static_cast<geom::IStandardMeshSubShaderBuilder*>(
                       builder->queryInterface(geom::IID_IStandardMeshSubShaderBuilder))
                 : nullptr;
}

menu::Tes2System* menuSystem() {
  menus::KsMenu* menu = menus::menu();
  return menu ? menu->getSystem() : nullptr;
}

// The page as the game's display commands see it (gamma, shadows, the base view distance).
class PageVideoOptions final : public IVideoOptions {
 public:
  explicit PageVideoOptions(menus::VideoOptionsPage& page) : m_page(page) {}
  void setShadows(bool on) override { m_page.setShadows(on); }
  float getGammaFactor() override { return m_page.getGammaFactor(); }
  void setGammaFactor(float factor) override { m_page.setGammaFactor(factor); }
  float getViewDistance() override { return m_page.baseViewDistance; }
  void setViewDistance(float distance) override { m_page.setBaseViewDistance(distance); }

 private:
  menus::VideoOptionsPage& m_page;
};

// The program's video page: it owns its host and is the application's video
// options while it lives.
class AppVideoOptionsPage final : public menus::VideoOptionsPage {
 public:
  explicit AppVideoOptionsPage(Setup& setup) : m_setup(setup), m_host(setup), m_commands(*this) {
    menus::VideoOptionsLinks links;
    links.host = &m_host;
    setLinks(links);
    if (!m_setup.videoOptions) m_setup.videoOptions = &m_commands;
  }
  ~AppVideoOptionsPage() override {
    if (m_setup.videoOptions == &m_commands) m_setup.videoOptions = nullptr;
  }
  AppVideoOptionsPage(const AppVideoOptionsPage&) = delete;
  AppVideoOptionsPage& operator=(const AppVideoOptionsPage&) = delete;

 private:
  Setup& m_setup;
  SetupVideoOptionsHost m_host;
  PageVideoOptions m_commands;
};

}  // namespace

// ---- the video page's host ----

bool SetupVideoOptionsHost::hasDisplay() { return m_setup.displayActive && m_setup.display != nullptr; }

std::vector<menus::VideoDisplayMode> SetupVideoOptionsHost::getDisplayModes() {
  std::vector<menus::VideoDisplayMode> modes;
  if (!gRenderer) return modes;
  const DisplayMode* list = gRenderer->getDisplayModes();
  const int count = gRenderer->getDisplayModeCount();
  for (int i = 0; list && i < count; ++i) modes.push_back(toPageMode(list[i]));
  return modes;
}

menus::VideoDisplayMode SetupVideoOptionsHost::getCurrentDisplayMode() {
  const DisplayMode* mode = gRenderer ? gRenderer->getDisplayMode() : nullptr;
  return mode ? toPageMode(*mode) : menus::VideoDisplayMode();
}

bool SetupVideoOptionsHost::setDisplayMode(const menus::VideoDisplayMode& mode) {
  if (!gRenderer) return false;
  DisplayMode wanted;
  wanted.width = mode.width;
  wanted.height = mode.height;
  wanted.bitsPerPixel = mode.depth;
  wanted.refreshRate = mode.refresh;
  // The window stays a window: the page's modes do not say.
  const DisplayMode* current = gRenderer->getDisplayMode();
  wanted.windowed = current ? current->windowed : static_cast<uint8_t>(mode.windowed ? 1 : 0);
  // The page resized the window by the change before asking: a refused mode takes that back.
  const int32_t oldWidth = current ? current->width : mode.width;
  const int32_t oldHeight = current ? current->height : mode.height;
  if (!gRenderer->setDisplayMode(wanted)) {
    // In the game's log: the game program has no warning level.
    ORKA_LOG(DTLog) << "Display mode " << mode.width << "x" << mode.height << "x" << mode.depth << " could not be set";
    resizeWindow(oldWidth - mode.width, oldHeight - mode.height);
    return false;
  }
  return true;
}

// The renderer takes no gamma ramp: the page keeps the factor for the command.
// Through the display's gamma ramp where it has one; elsewhere colours stay
// and the log says why.
void SetupVideoOptionsHost::setGammaFactor(float gamma) {
  if (!m_setup.window || !m_setup.displayActive) return;
  if (platform::setWindowGamma(m_setup.window->getHandle(), gamma))
    ORKA_LOG(DTLog) << "Gamma ramp set for the factor " << gamma;
  else
    ORKA_LOG(DTWarning) << "Gamma ramp for the factor " << gamma << " not set: " << platform::windowSystemError();
}

void SetupVideoOptionsHost::setGlobalLodPercent(float percent) {
  if (gRenderer) gRenderer->setGlobalLodPercent(percent);
}

void SetupVideoOptionsHost::setShaderLightmaps(bool on) {
  if (geom::IStandardMeshSubShaderBuilder* builder = standardMeshBuilder()) builder->setLightmapEnable(on);
}

// The reduction level is the number of top mip levels skipped at load.
void SetupVideoOptionsHost::setTextureReductionLevel(int32_t level) {
  if (!gTextureManager) return;
  gTextureManager->setSkipMipmaps(level);
  gTextureManager->reloadAll();
}

void SetupVideoOptionsHost::setObjectLightmaps(bool on) {
  geom::IStandardMeshRenderer* renderer = geom::standardMeshRenderer();
  if (!renderer) return;
  if (on) renderer->loadLightmaps();
  else renderer->unloadLightmaps();
}

// The factor scales the distances at which trees change from mesh to billboard.
void SetupVideoOptionsHost::setTreeDistanceFactor(float factor) {
  if (geom::TreeRenderer* trees = geom::treeRenderer()) trees->setBillboardDistanceScale(factor);
}

void SetupVideoOptionsHost::setLodObjectDistanceLodFactor(float factor) { world::lodObjectDistanceLodFactor = factor; }

bool SetupVideoOptionsHost::getAllowAllRefreshRates() { return m_setup.getAllowAllRefreshRates(); }

void SetupVideoOptionsHost::setMipMapBias(float bias) { m_setup.setMipMapBias(bias); }

void SetupVideoOptionsHost::setShadows(bool on) { m_setup.shadowsEnabled = on; }

void SetupVideoOptionsHost::setEnvironmentMapping(bool on) { m_setup.setEnvironmentMapping(on); }

void SetupVideoOptionsHost::setTerrainDetail(float detail) { m_terrainDetail = detail; }

void SetupVideoOptionsHost::applyTerrainQuality() { ks::applyTerrainQuality(m_terrainDetail); }

void SetupVideoOptionsHost::setViewDistance(float distance) { m_setup.setViewDistance(distance); }

void SetupVideoOptionsHost::resizeWindow(int32_t widthChange, int32_t heightChange) {
  if (!m_setup.window || (widthChange == 0 && heightChange == 0)) return;
  platform::resizeWindowBy(m_setup.window->getHandle(), widthChange, heightChange);
}

bool SetupVideoOptionsHost::setFontScreenWidth(const std::string& font, int32_t width, bool force) {
  menu::Tes2System* system = menuSystem();
  return system && menus::VideoOptionsPage::resizeMenuFont(*system, font, width, force);
}

void SetupVideoOptionsHost::notifyFontsChanged() {
  if (menu::Tes2System* system = menuSystem()) system->notifyFontsChanged();
}

void SetupVideoOptionsHost::setMessageListWidth(int32_t width) {
  menus::KsMenu* menu = menus::menu();
  glyx::KsListBoxData* list = menu ? menu->getChatMessages() : nullptr;
  if (!list) return;
  list->referenceWidth = width;
  // The cached cells were laid out for the old width.
  list->resetRenderCache();
}

void SetupVideoOptionsHost::showWaitMessage(const std::string& key) {
  if (menus::KsMenu* menu = menus::menu()) menu->showInfoText(key);
}

void SetupVideoOptionsHost::hideMessage() {
  if (menus::KsMenu* menu = menus::menu()) menu->hideInfoText();
}

// ---- the makers ----

std::unique_ptr<menus::IVideoOptionsPage> makeVideoOptionsPage(Setup& setup) {
  return std::make_unique<AppVideoOptionsPage>(setup);
}

std::unique_ptr<menus::ISoundOptionsPage> makeSoundOptionsPage(Setup& /*setup*/) {
  // The engine's sound options hold no state: one serves every page of the process.
  static menus::EngineSoundOptions s_engine;
  auto page = std::make_unique<menus::SoundOptionsPage>();
  menus::SoundOptionsLinks links;
  links.sound = &s_engine;
  page->setLinks(links);
  return page;
}

std::unique_ptr<menus::IMenuSound> makeMenuSound(Setup& setup) {
  return std::make_unique<menus::EngineMenuSound>([&setup](float seconds) { setup.sound.updateStreams(seconds); });
}

std::unique_ptr<menus::IMenuSoundScripts> makeMenuSoundScripts(Setup& /*setup*/) {
  // The process's preprocessor and texture manager, whichever exist when the menu asks.
  return std::make_unique<menus::EngineMenuSoundScripts>();
}

void openMenuMusic(Setup& setup, menus::KsMenu& menu) {
  menu.musicFileNames = {setup.menuMusicFilename,         setup.loadMusicFilename,
                         setup.winMusicFilename,          setup.loseMusicFilename,
                         setup.campaignLoseMusicFilename, setup.debriefingMusicFilename};
  menu.createMenuMusic();
}

}  // namespace orka::ks
