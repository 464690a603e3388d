#pragma once
// The page behind "Options/Video": the display mode and the detail settings.
// It saves them as the current profile's "Video.con" (the settings writer),
// reads them back through the console, offers a custom and three preset
// performance levels, and applies them to the renderer, the window, the GUI
// and the menu fonts through its host. One page in the program, main thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "menus/VideoOptionsHosts.h"

namespace orka::glyx {
class KsListBoxData;
}
namespace orka::tes2::menu {
class Tes2System;
}

namespace orka::menus {

class ISettingsProfileHost;

struct VideoOptionsLinks {
  IVideoOptionsHost* host = nullptr;
  IOptionsMenu* menu = nullptr;
  IMenuApplication* application = nullptr;
  // The current profile and the confirmation; null: the process's front end and menu host.
  ISettingsProfileHost* profiles = nullptr;
};

// The quality values a preset file sets.
struct VideoQuality {
  int32_t detailTexture = 0;
  bool lightmaps = false;
  bool shadows = false;
  bool environmentMapping = false;
  int32_t graphicsQuality = 0;
  int32_t viewDistance = 0;
  int32_t effectsQuality = 0;
  bool renderWhenSpawnMenu = false;

  bool operator==(const VideoQuality&) const = default;
};

class VideoOptionsPage : public IVideoOptionsPage, public IOptionsVideoPage {
 public:
  static constexpr const char* c_path = "Options/Video";
  static constexpr const char* c_fileName = "Video.con";
  static constexpr const char* c_customFileName = "VideoCustom.con";
  static constexpr const char* c_waitKey = "INFO_MESSAGE_PLEASE_WAIT";
  static constexpr int32_t c_detailTextureChanged = 2;
  static constexpr int32_t c_lightmapsChanged = 4;
  // The menu fonts the page resizes, when the GUI has loaded them.
  static constexpr std::array<const char*, 9> c_menuFonts = {
      "standard6.dif",          "standard6 - Latin.dif",      "Trebuchet MS11.dif",
      "Trebuchet MS11 - Latin.dif", "Trebuchet MS14.dif",   "Trebuchet MS14 - Latin.dif",
      "Trebuchet MS18.dif",     "Trebuchet MS18 - Latin.dif", "Trebuchet MS8.dif"};

  VideoOptionsPage() = default;
  ~VideoOptionsPage() override = default;

  void setLinks(const VideoOptionsLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the screen's functions ----
  bool loadVideoOptions();
  bool saveOptions();
  bool resetVideoOptions();
  bool restoreDefaults();
  bool changePerformance();
  bool selectDisplayMode();
  bool scrollUpDisplayModes();
  bool scrollDownDisplayModes();

  // ---- the menu host's face ----
  void apply() override;
  // The preset check of every front-end update.
  void step() override { checkPresets(); }
  void update(int32_t value) override;
  // Front end: the menu mode 800 x 600; a game: the game's mode.
  void modeShown(bool frontEnd) override;
  void checkPresets();

  // ---- the profile page's face ----
  int32_t getAppliedLightmaps() override { return appliedLightmaps ? 1 : 0; }
  int32_t getAppliedDetailTexture() override { return appliedDetailTexture; }
  void setAppliedLightmaps(bool on) override { appliedLightmaps = on; }
  void setAppliedDetailTexture(int32_t value) override { appliedDetailTexture = value; }
  void loadOptions() override { loadVideoOptions(); }
  void applyOptions() override { apply(); }
  void saveWithoutConfirmation() override { save(false); }
  void resetOptions() override { resetVideoOptions(); }

  // ---- setters of the console commands (the staging set while presets load) ----
  void setDetailTexture(int32_t value);
  void setLightmaps(bool on);
  void setShadows(bool on);
  void setEnvironmentMapping(bool on);
  void setGraphicsQuality(int32_t value);
  void setMenuViewdistance(int32_t value);
  void setEffectsQuality(int32_t value);
  void setRenderWhenSpawnMenu(bool on);
  void setPerformance(int32_t value) { performance = value; }
  void setGameDisplayMode(int32_t width, int32_t height, int32_t depth, int32_t refresh);
  void setGammaFactor(float gamma);
  float getGammaFactor() const { return gammaFactor; }
  // The ratio of the game mode's width; setting it resizes the menu fonts.
  void setFontRatio(float ratio);
  float getFontRatio() const;
  // The ratio a font of that screen width uses (1.0 for widths without one).
  static float fontRatioForWidth(int32_t width);
  // Back to the start values (tests).
  static void resetFontRatios();
  // What a host does for one menu font: the loaded font of that name takes the
  // width's size step; false when the system has not loaded it.
  static bool resizeMenuFont(tes2::menu::Tes2System& system, const std::string& font, int32_t width, bool force);
  // The first view distance the application sets in the run.
  void setBaseViewDistance(float distance) {
    if (baseViewDistance == -1.0f) baseViewDistance = distance;
  }

  glyx::KsListBoxData* getDisplayModeList() const { return displayModeList; }
  VideoQuality currentQuality() const;

  // ---- bound values ----
  int detailTexture = 1;
  int32_t appliedDetailTexture = -1;
  bool lightmaps = false;
  bool appliedLightmaps = false;
  bool shadows = true;
  bool environmentMapping = false;
  int graphicsQuality = 0;
  int viewDistance = 50;
  float baseViewDistance = -1.0f;
  int effectsQuality = 2;
  int performance = 0;
  bool renderWhenSpawnMenu = true;
  float gammaFactor = 1.0f;
  VideoDisplayMode menuDisplayMode;
  VideoDisplayMode gameDisplayMode;
  glyx::KsListBoxData* displayModeList = nullptr;
  int32_t pendingChanges = 0;
  bool presetsPending = true;
  bool readingPresets = false;
  VideoQuality presetRecord;
  VideoQuality lowPreset;
  VideoQuality mediumPreset;
  VideoQuality highPreset;

 private:
  bool save(bool report);
  // The selected entry's mode; parts not read stay 800, 600, 32, 0.
  VideoDisplayMode selectedDisplayMode();
  // "VideoCustom.con" at its writable location; false when it does not open.
  bool writeCustomFile(bool withSpawnMenu);
  void applyFonts(bool force);
  bool displayExists();
  IOptionsMenu* menuHost() const { return m_links.menu ? m_links.menu : processOptionsMenu(); }
  IMenuApplication* application() const {
    return m_links.application ? m_links.application : processMenuApplication();
  }
  void withProfiles(const std::function<void(ISettingsProfileHost&)>& what);

  VideoOptionsLinks m_links;
  // The performance changes' first non-zero level of the run.
  int32_t m_storedPerformance = 0;
};

}  // namespace orka::menus
