#include "menus/VideoOptionsPage.h"

#include <algorithm>
#include <cstdio>

#include "engine/menu/DifFontData.h"
#include "engine/menu/FontHandle.h"
#include "engine/menu/Tes2System.h"
#include "glyx/System.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenuHosts.h"
#include "menus/SettingsFiles.h"

namespace orka::menus {

namespace {

bool sameSize(const VideoDisplayMode& a, const VideoDisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.depth == b.depth;
}

constexpr const char* c_head = "rem *** Generated ***\n\n";
constexpr const char* c_customHead = "rem *** Video Performance Custom ***";
constexpr const char* c_defaultFile = "Settings/VideoDefault.con";
constexpr std::array<const char*, 3> c_presetFiles = {
    "Settings/Default/VideoLow.con", "Settings/Default/VideoMedium.con", "Settings/Default/VideoHigh.con"};
constexpr int32_t c_maxViewDistance = 100;

// The stored ratio a width reads and writes (the fonts' own multipliers);
// null for widths without one.
float* ratioSlot(int32_t width, bool reading) {
  using namespace tes2::menu;
  switch (width) {
    case 640: return &fontMetricScale640;
    case 1024: return &fontMetricScale1024;
    case 1152: return &fontMetricScale1152;
    case 1280: return &fontMetricScale1280;
    case 1920:
    case 2048: return reading ? &fontMetricScale1152 : nullptr;
    default: return nullptr;
  }
}

std::string modeText(const VideoDisplayMode& mode, bool withRefresh) {
  char text[64];
  if (withRefresh)
    std::snprintf(text, sizeof text, "%dx%dx%d @ %d", mode.width, mode.height, mode.depth, mode.refresh);
  else
    std::snprintf(text, sizeof text, "%dx%dx%d", mode.width, mode.height, mode.depth);
  return text;
}

int32_t adjustedRefresh(int32_t refresh, bool allowAll) {
  if (!allowAll && refresh != 0) return 0;
  if (allowAll && refresh == 0) return 60;
  return refresh;
}

}  // namespace

// ---- registration ----

bool VideoOptionsPage::registerData() {
  glyx::System& system = *m_system;
  registerIntData(system, &detailTexture, "DetailTexture", c_path);
  registerBoolData(system, &shadows, "Shadows", c_path);
  registerBoolData(system, &environmentMapping, "EnvironmentMapping", c_path);
  registerIntData(system, &graphicsQuality, "GraphicsQuality", c_path);
  registerBoolData(system, &lightmaps, "Lightmaps", c_path);
  registerIntData(system, &viewDistance, "Viewdistance", c_path);
  registerIntData(system, &effectsQuality, "EffectsQuality", c_path);
  registerIntData(system, &performance, "Performance", c_path);
  registerBoolData(system, &renderWhenSpawnMenu, "RenderWhenSpawnMenu", c_path);
  displayModeList = registerListModel(system, "DisplayModeList", c_path);
  if (!displayModeList) return false;
  displayModeList->addRow(200);
  displayModeList->dragScale = 0.75f;
  return true;
}

bool VideoOptionsPage::registerFunctions() {
  glyx::System& system = *m_system;
  registerPageFunction(system, "LoadVideoOptions", this, &VideoOptionsPage::loadVideoOptions, c_path);
  registerPageFunction(system, "SaveVideoOptions", this, &VideoOptionsPage::saveOptions, c_path);
  registerPageFunction(system, "ResetVideoOptions", this, &VideoOptionsPage::resetVideoOptions, c_path);
  registerPageFunction(system, "DefaultVideoOptions", this, &VideoOptionsPage::restoreDefaults, c_path);
  registerPageFunction(system, "ChangeVideoPerformance", this, &VideoOptionsPage::changePerformance, c_path);
  registerPageFunction(system, "SelectDisplayModeList", this, &VideoOptionsPage::selectDisplayMode, c_path);
  registerPageFunction(system, "ScrollUpDisplayModeList", this, &VideoOptionsPage::scrollUpDisplayModes, c_path);
  registerPageFunction(system, "ScrollDownDisplayModeList", this, &VideoOptionsPage::scrollDownDisplayModes,
                       c_path);
  return true;
}

bool VideoOptionsPage::selectDisplayMode() {
  if (IOptionsMenu* menu = menuHost()) menu->playMenuHighLight();
  return true;
}

bool VideoOptionsPage::scrollUpDisplayModes() {
  if (displayModeList) displayModeList->scrollUp();
  return true;
}

bool VideoOptionsPage::scrollDownDisplayModes() {
  if (displayModeList) displayModeList->scrollDown();
  return true;
}

// ---- setters ----

void VideoOptionsPage::setDetailTexture(int32_t value) {
  if (readingPresets) {
    presetRecord.detailTexture = value;
    return;
  }
  detailTexture = value;
  appliedDetailTexture = value;
}

void VideoOptionsPage::setLightmaps(bool on) { (readingPresets ? presetRecord.lightmaps : lightmaps) = on; }
void VideoOptionsPage::setShadows(bool on) { (readingPresets ? presetRecord.shadows : shadows) = on; }
void VideoOptionsPage::setEnvironmentMapping(bool on) {
  (readingPresets ? presetRecord.environmentMapping : environmentMapping) = on;
}
void VideoOptionsPage::setGraphicsQuality(int32_t value) {
  (readingPresets ? presetRecord.graphicsQuality : graphicsQuality) = value;
}
void VideoOptionsPage::setEffectsQuality(int32_t value) {
  (readingPresets ? presetRecord.effectsQuality : effectsQuality) = value;
}
void VideoOptionsPage::setRenderWhenSpawnMenu(bool on) {
  (readingPresets ? presetRecord.renderWhenSpawnMenu : renderWhenSpawnMenu) = on;
}

void VideoOptionsPage::setMenuViewdistance(int32_t value) {
  if (readingPresets) presetRecord.viewDistance = value;
  else viewDistance = std::min(value, c_maxViewDistance);
}

void VideoOptionsPage::setGameDisplayMode(int32_t width, int32_t height, int32_t depth, int32_t refresh) {
  const bool allowAll = m_links.host && m_links.host->getAllowAllRefreshRates();
  gameDisplayMode.width = width;
  gameDisplayMode.height = height;
  gameDisplayMode.depth = depth;
  gameDisplayMode.refresh = adjustedRefresh(refresh, allowAll);
}

void VideoOptionsPage::setGammaFactor(float gamma) {
  gammaFactor = gamma;
  if (m_links.host) m_links.host->setGammaFactor(gamma);
}

VideoQuality VideoOptionsPage::currentQuality() const {
  return {detailTexture,   lightmaps,    shadows,        environmentMapping,
          graphicsQuality, viewDistance, effectsQuality, renderWhenSpawnMenu};
}

// ---- fonts ----

float VideoOptionsPage::fontRatioForWidth(int32_t width) {
  const float* slot = ratioSlot(width, true);
  return slot ? *slot : 1.0f;
}

void VideoOptionsPage::resetFontRatios() {
  tes2::menu::fontMetricScale640 = 0.95f;
  tes2::menu::fontMetricScale1024 = 1.25f;
  tes2::menu::fontMetricScale1152 = 1.5f;
  tes2::menu::fontMetricScale1280 = 1.5f;
}

bool VideoOptionsPage::resizeMenuFont(tes2::menu::Tes2System& system, const std::string& font, int32_t width,
                                      bool force) {
  const auto& cache = system.getFontCache();
  const auto found = cache.find(font);
  if (found == cache.end()) return false;
  if (auto* dif = dynamic_cast<tes2::menu::DifFont*>(found->second)) dif->data.setResolution(width, force);
  return true;
}

float VideoOptionsPage::getFontRatio() const { return fontRatioForWidth(gameDisplayMode.width); }

void VideoOptionsPage::setFontRatio(float ratio) {
  float* slot = ratioSlot(gameDisplayMode.width, false);
  if (!slot) return;
  *slot = ratio;
  // The size step stays the same: the fonts reload for the new ratio only when forced.
  applyFonts(true);
  if (m_links.host) m_links.host->notifyFontsChanged();
}

void VideoOptionsPage::applyFonts(bool force) {
  if (!m_links.host) return;
  for (const char* font : c_menuFonts) m_links.host->setFontScreenWidth(font, menuDisplayMode.width, force);
}

// ---- load and save ----

bool VideoOptionsPage::displayExists() {
  if (m_links.host) return m_links.host->hasDisplay();
  IMenuApplication* app = application();
  return app && app->hasDisplay();
}

void VideoOptionsPage::withProfiles(const std::function<void(ISettingsProfileHost&)>& what) {
  if (m_links.profiles) {
    what(*m_links.profiles);
    return;
  }
  FrontEndProfileHost host = FrontEndProfileHost::current();
  what(host);
}

bool VideoOptionsPage::loadVideoOptions() {
  if (!displayExists()) return true;
  const SettingsFiles files(application());
  files.runFile(SettingsFiles::pointerFile(SettingsKind::Video));
  files.runFile(c_defaultFile);
  if (displayModeList) {
    displayModeList->clear();
    const bool allowAll = m_links.host && m_links.host->getAllowAllRefreshRates();
    const std::vector<VideoDisplayMode> modes = m_links.host ? m_links.host->getDisplayModes()
                                                             : std::vector<VideoDisplayMode>();
    for (const VideoDisplayMode& mode : modes) {
      // Every mode the display lists, whatever its shape: the GUI and the
      // pointer scale alike to any window, and a wide screen's own mode is
      // the one its player wants.
      if (mode.width < 640 || mode.height < 480) continue;
      const std::string text = modeText(mode, allowAll);
      if (displayModeList->findCell(0, text.c_str()) >= 0) continue;
      displayModeList->addTextCell(0, text.c_str(), 1, 1, 1, 1);
      if (mode.width == gameDisplayMode.width && mode.height == gameDisplayMode.height &&
          mode.depth == gameDisplayMode.depth && (!allowAll || mode.refresh == gameDisplayMode.refresh))
      {
        const int entry = displayModeList->getColumnCount() - 1;
        displayModeList->setSelected(entry);
        displayModeList->setSelectedRow(entry);
      }
    }
  }
  if (m_links.host) m_links.host->applyTerrainQuality();
  return true;
}

bool VideoOptionsPage::resetVideoOptions() {
  SettingsFiles(application()).runFile(SettingsFiles::pointerFile(SettingsKind::Video));
  return true;
}

VideoDisplayMode VideoOptionsPage::selectedDisplayMode() {
  VideoDisplayMode mode;
  const std::string text = displayModeList ? displayModeList->getKeyText(0) : std::string();
  const bool allowAll = m_links.host && m_links.host->getAllowAllRefreshRates();
  if (allowAll)
    std::sscanf(text.c_str(), "%dx%dx%d @ %d", &mode.width, &mode.height, &mode.depth, &mode.refresh);
  else
    std::sscanf(text.c_str(), "%dx%dx%d", &mode.width, &mode.height, &mode.depth);
  return mode;
}

bool VideoOptionsPage::writeCustomFile(bool withSpawnMenu) {
  // The command's own four-number form, so that every load takes the line.
  const VideoDisplayMode mode = selectedDisplayMode();
  SettingsText out;
  out.line(c_customHead).line("");
  out.format("game.setGameDisplayMode %d %d %d %d", mode.width, mode.height, mode.depth, mode.refresh);
  out.format("game.setDetailTexture %d", detailTexture);
  out.format("game.setShadows %d", shadows ? 1 : 0);
  out.format("game.setEnvironmentMapping %d", environmentMapping ? 1 : 0);
  out.format("game.setGraphicsQuality %d", graphicsQuality);
  out.format("game.setLightmaps %d", lightmaps ? 1 : 0);
  out.format("game.setMenuViewdistance %d", viewDistance);
  out.format("game.setEffectsQuality %d", effectsQuality);
  if (withSpawnMenu) out.format("game.setRenderWhenSpawnMenu %d", renderWhenSpawnMenu ? 1 : 0);
  std::string profile;
  withProfiles([&profile](ISettingsProfileHost& host) { profile = host.getProfileName(); });
  return SettingsFiles(application()).writeFile(SettingsFiles::profilePath(profile, c_customFileName), out.text());
}

bool VideoOptionsPage::saveOptions() { return save(true); }

bool VideoOptionsPage::save(bool report) {
  const SettingsFiles files(application());
  auto lines = [this] {
    SettingsText out;
    const VideoDisplayMode mode = selectedDisplayMode();
    setGameDisplayMode(mode.width, mode.height, mode.depth, mode.refresh);
    out.format("game.setGameDisplayMode %d %d %d %d", mode.width, mode.height, mode.depth, mode.refresh);
    if (detailTexture != appliedDetailTexture) pendingChanges |= c_detailTextureChanged;
    appliedDetailTexture = detailTexture;
    out.format("game.setDetailTexture %d", detailTexture);
    out.format("game.setShadows %d", shadows ? 1 : 0);
    out.format("game.setEnvironmentMapping %d", environmentMapping ? 1 : 0);
    out.format("game.setGraphicsQuality %d", graphicsQuality);
    if (lightmaps != appliedLightmaps) pendingChanges |= c_lightmapsChanged;
    out.format("game.setLightmaps %d", lightmaps ? 1 : 0);
    out.format("game.setRenderWhenSpawnMenu %d", renderWhenSpawnMenu ? 1 : 0);
    viewDistance = std::min(viewDistance, c_maxViewDistance);
    if (baseViewDistance != -1.0f && m_links.host)
      m_links.host->setViewDistance(static_cast<float>(viewDistance) * 0.01f * baseViewDistance);
    out.format("game.setMenuViewdistance %d", viewDistance);
    out.format("game.setEffectsQuality %d", effectsQuality);
    out.format("game.setPerformance %d", performance);
    return out.text();
  };
  int32_t outcome = c_confirmFileNotOpened;
  bool viewShown = false;
  withProfiles([&](ISettingsProfileHost& host) {
    outcome = files.save(host, SettingsKind::Video, c_fileName, c_head, lines, false);
    viewShown = host.isProfileViewShown();
  });
  auto confirm = [&](int32_t value) {
    if (!report || viewShown) return;
    withProfiles([value](ISettingsProfileHost& host) { host.setConfirmation(value); });
  };
  if (outcome != c_confirmSaved) {
    confirm(outcome);
    return true;
  }
  loadVideoOptions();
  if (performance == 1 && !writeCustomFile(false)) return true;
  confirm(c_confirmSaved);
  apply();
  return true;
}

bool VideoOptionsPage::restoreDefaults() {
  const SettingsFiles files(application());
  files.restoreDefaults(
      SettingsKind::Video,
      [this] {
        loadVideoOptions();
        apply();
      },
      [this] { saveOptions(); });
  return true;
}

// ---- presets ----

void VideoOptionsPage::checkPresets() {
  if (presetsPending) {
    const SettingsFiles files(application());
    readingPresets = true;
    VideoQuality* presets[3] = {&lowPreset, &mediumPreset, &highPreset};
    for (size_t i = 0; i < c_presetFiles.size(); ++i) {
      presetRecord = *presets[i];
      files.runFile(c_presetFiles[i]);
      *presets[i] = presetRecord;
    }
    readingPresets = false;
    presetsPending = false;
  }
  switch (performance) {
    case 0: return;
    case 1: presetRecord = lowPreset; break;
    case 2: presetRecord = mediumPreset; break;
    case 3: presetRecord = highPreset; break;
    default: break;
  }
  if (!(currentQuality() == presetRecord)) performance = 0;
}

bool VideoOptionsPage::changePerformance() {
  const int32_t remembered = appliedDetailTexture;
  const SettingsFiles files(application());
  std::string profile;
  withProfiles([&profile](ISettingsProfileHost& host) { profile = host.getProfileName(); });
  if (performance == 0) files.runFile(SettingsFiles::profilePath(profile, c_customFileName));
  if (m_storedPerformance == 0) {
    m_storedPerformance = performance;
    if (!writeCustomFile(true)) return true;
  }
  if (performance >= 1 && performance <= 3) files.runFile(c_presetFiles[static_cast<size_t>(performance - 1)]);
  appliedDetailTexture = remembered;
  return true;
}

// ---- apply and update ----

void VideoOptionsPage::apply() {
  IVideoOptionsHost* host = m_links.host;
  if (!host || !host->hasDisplay()) return;
  if (pendingChanges != 0) host->showWaitMessage(c_waitKey);
  host->setShadows(shadows);
  host->setEnvironmentMapping(environmentMapping);
  switch (graphicsQuality) {
    case 1:
      host->setTreeDistanceFactor(1.0f);
      host->setLodObjectDistanceLodFactor(0.3f);
      host->setGlobalLodPercent(0.6f);
      break;
    case 2:
      host->setTreeDistanceFactor(1.5f);
      host->setLodObjectDistanceLodFactor(0.5f);
      host->setGlobalLodPercent(0.8f);
      break;
    case 3:
      host->setTreeDistanceFactor(2.0f);
      host->setLodObjectDistanceLodFactor(1.0f);
      host->setGlobalLodPercent(1.0f);
      break;
    default: break;
  }
  host->setShaderLightmaps(lightmaps);
  switch (effectsQuality) {
    case 1: host->setTerrainDetail(0.3f); break;
    case 2: host->setTerrainDetail(0.5f); break;
    case 3: host->setTerrainDetail(1.0f); break;
    default: break;
  }
  if (m_system)
    m_system->setSize(static_cast<float>(menuDisplayMode.width), static_cast<float>(menuDisplayMode.height));
  const bool allowAll = host->getAllowAllRefreshRates();
  const VideoDisplayMode current = host->getCurrentDisplayMode();
  if (current.width != menuDisplayMode.width || current.height != menuDisplayMode.height ||
      current.depth != menuDisplayMode.depth || (allowAll && current.refresh != menuDisplayMode.refresh)) {
    host->resizeWindow(menuDisplayMode.width - current.width, menuDisplayMode.height - current.height);
    if (host->setDisplayMode(menuDisplayMode)) {
      if (allowAll) menuDisplayMode.refresh = host->getCurrentDisplayMode().refresh;
    } else {
      // A mode the display refuses (a profile from another machine) falls
      // back to the last good one, so the GUI, the fonts and a later save
      // follow the screen rather than a mode that never came.
      if (sameSize(gameDisplayMode, menuDisplayMode)) {
        gameDisplayMode.width = current.width;
        gameDisplayMode.height = current.height;
        gameDisplayMode.depth = current.depth;
      }
      menuDisplayMode = current;
      if (m_system)
        m_system->setSize(static_cast<float>(menuDisplayMode.width), static_cast<float>(menuDisplayMode.height));
    }
  }
  applyFonts(false);
  host->setMessageListWidth(menuDisplayMode.width);
  host->notifyFontsChanged();
  host->applyTerrainQuality();
}

void VideoOptionsPage::update(int32_t /*value*/) {
  if (pendingChanges == 0) return;
  IVideoOptionsHost* host = m_links.host;
  if (host && (pendingChanges & c_detailTextureChanged)) {
    // Values outside 1 to 5 have no level: the textures stay as they are.
    static constexpr int32_t c_levels[5] = {3, 2, 1, 0, 0};
    if (detailTexture >= 1 && detailTexture <= 5) {
      // The bias first: the new level reloads the textures.
      host->setMipMapBias(detailTexture == 5 ? -1.5f : 0.0f);
      host->setTextureReductionLevel(c_levels[detailTexture - 1]);
    }
  }
  if (host && (pendingChanges & c_lightmapsChanged)) host->setObjectLightmaps(lightmaps);
  if (host) host->hideMessage();
  appliedDetailTexture = detailTexture;
  appliedLightmaps = lightmaps;
  pendingChanges = 0;
}

void VideoOptionsPage::modeShown(bool frontEnd) {
  if (frontEnd) {
    menuDisplayMode = VideoDisplayMode();
  } else {
    loadVideoOptions();
    menuDisplayMode = gameDisplayMode;
  }
  apply();
}

}  // namespace orka::menus
