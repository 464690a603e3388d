#pragma once
// The video options page in a front-end manager of its own, the menu command
// module's commands on a console, settings files in a temporary folder, and a
// recording host in place of the renderer, the window and the fonts.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenuHosts.h"
#include "menus/PageManagers.h"
#include "menus/SettingsFiles.h"
#include "menus/VideoOptionsPage.h"
#include "menus/commands/MenuCommandModule.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::test {

class RecordingVideoHost final : public IVideoOptionsHost {
 public:
  bool hasDisplay() override { return display; }
  std::vector<VideoDisplayMode> getDisplayModes() override { return modes; }
  VideoDisplayMode getCurrentDisplayMode() override { return current; }
  bool setDisplayMode(const VideoDisplayMode& mode) override {
    current = mode;
    if (current.refresh == 0) current.refresh = 60;
    ++modeChanges;
    return true;
  }
  void setGammaFactor(float value) override { gamma = value; }
  void setGlobalLodPercent(float value) override { globalLod = value; }
  void setShaderLightmaps(bool on) override { shaderLightmaps = on; }
  void setTextureReductionLevel(int32_t level) override { reductionLevels.push_back(level); }
  void setObjectLightmaps(bool on) override { objectLightmaps.push_back(on); }
  void setTreeDistanceFactor(float value) override { treeFactor = value; }
  void setLodObjectDistanceLodFactor(float value) override { lodFactor = value; }
  bool getAllowAllRefreshRates() override { return allowAll; }
  void setMipMapBias(float value) override { biases.push_back(value); }
  void setShadows(bool on) override { shadows = on; }
  void setEnvironmentMapping(bool on) override { environment = on; }
  void setTerrainDetail(float value) override { terrainDetail = value; }
  void applyTerrainQuality() override { ++terrainQualityRuns; }
  void setViewDistance(float value) override { viewDistance = value; }
  void resizeWindow(int32_t width, int32_t height) override { resizes.push_back({width, height}); }
  bool setFontScreenWidth(const std::string& font, int32_t width, bool force) override {
    if (!loadedFonts.count(font)) return false;
    fontCalls.push_back({font, width, force});
    return true;
  }
  void notifyFontsChanged() override { ++fontNotices; }
  void setMessageListWidth(int32_t width) override { messageListWidth = width; }
  void showWaitMessage(const std::string& key) override { waitMessage = key; }
  void hideMessage() override {
    waitMessage.clear();
    ++hides;
  }

  struct FontCall {
    std::string font;
    int32_t width;
    bool force;
  };

  bool display = true;
  bool allowAll = false;
  std::vector<VideoDisplayMode> modes;
  VideoDisplayMode current;
  int modeChanges = 0;
  float gamma = 0, globalLod = 0, treeFactor = 0, lodFactor = 0, terrainDetail = 0, viewDistance = 0;
  bool shaderLightmaps = false, shadows = false, environment = false;
  std::vector<int32_t> reductionLevels;
  std::vector<float> biases;
  std::vector<bool> objectLightmaps;
  int terrainQualityRuns = 0;
  std::vector<std::array<int32_t, 2>> resizes;
  std::set<std::string> loadedFonts;
  std::vector<FontCall> fontCalls;
  int fontNotices = 0;
  int32_t messageListWidth = 0;
  std::string waitMessage;
  int hides = 0;
};

class RecordingProfiles final : public ISettingsProfileHost {
 public:
  std::string getProfileName() override { return profile; }
  void selectProfile(const std::string& name) override { profile = name; }
  bool isProfileViewShown() override { return false; }
  void setConfirmation(int32_t value) override { confirmation = value; }

  std::string profile = "Custom";
  int32_t confirmation = -1;
};

// Settings files under the folder; scripts run through the console.
class ScriptApplication final : public testing::MenuApplicationStub {
 public:
  explicit ScriptApplication(tes2::io::OldConsole& console) : m_console(console) {}
  void setRoot(const std::string& root) { m_root = root; }
  float getFixedStepLength() override { return 0.1f; }
  bool hasRenderer() override { return true; }
  bool hasDisplay() override { return true; }
  std::string getReadableSettingsFile(const std::string& name) override { return m_root + name; }
  std::string getWritableSettingsFile(const std::string& name) override { return m_root + name; }
  bool runScript(const std::string& path) override {
    std::string output;
    const bool ran = m_console.run(path, std::vector<std::string>(8), output);
    scriptOutput += output;
    return ran;
  }

  std::string scriptOutput;

 private:
  tes2::io::OldConsole& m_console;
  std::string m_root;
};

class VideoPages final : public IFrontEndPageFactory {
 public:
  std::unique_ptr<IVideoOptionsPage> createVideoOptionsPage() override {
    return std::make_unique<VideoOptionsPage>();
  }
  std::unique_ptr<HostPage> createHostPage() override { return nullptr; }
};

class VideoWorld : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    VideoOptionsPage::resetFontRatios();
    module = ks::createMenuCommandModule();
    module->init();
    system.init();
    // Settings scripts run as in the game: relative to the working folder,
    // nested runs relative to the running script.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    console.setUseRelativePaths(true);
    VideoPages factory;
    frontEnd = std::make_unique<FrontEndManager>(&factory);
    page = dynamic_cast<VideoOptionsPage*>(frontEnd->getVideoOptionsPage());
    ASSERT_NE(page, nullptr);
    page->setLinks({&host, nullptr, &application, &profiles});
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
  }
  void TearDown() override {
    frontEnd.reset();
    tes2::consoleDictionary().unregisterCommands(ks::menuCommandList());
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("menu"));
    module->release();
    VideoOptionsPage::resetFontRatios();
    tes2::io::g_fileManager = nullptr;
    std::filesystem::current_path(m_previousFolder);
    FileManagerFolderTest::TearDown();
  }

  // Every line of the text, as a script's lines run; the console's answer.
  std::string runLines(const std::string& text) {
    std::string output;
    console.executeText(text, output, false, false, false, true, true);
    return output;
  }
  std::string profileFile(const std::string& name) const {
    return readDiskFile(SettingsFiles::profilePath(profiles.profile, name));
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    glyx::KsListBoxData* list = page->getDisplayModeList();
    for (int i = 0; i < list->getColumnCount(); ++i) out.push_back(list->getCellText(0, static_cast<unsigned>(i)));
    return out;
  }

  tes2::io::OldConsole console;
  tes2::IModule* module = nullptr;
  glyx::testing::RecordingSystem system{800, 600};
  ScriptApplication application{console};
  RecordingVideoHost host;
  RecordingProfiles profiles;
  std::unique_ptr<FrontEndManager> frontEnd;
  VideoOptionsPage* page = nullptr;
  std::filesystem::path m_previousFolder;
};

}  // namespace orka::menus::test
