#pragma once
// The sound options page in a front end with the menu command module's
// commands, settings files in a temporary folder run through a console, and
// recording stand-ins for the sound system, the menu host and the profiles.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "menus/KsMenuHosts.h"
#include "menus/PageManagers.h"
#include "menus/SettingsFiles.h"
#include "menus/SoundOptionsPage.h"
#include "menus/commands/MenuCommandModule.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::testing {

class RecordingSoundSystem final : public ISoundOptionsSystem {
 public:
  void setMasterVolume(float volume) override { calls.push_back("master " + std::to_string(volume)); }
  void setVoiceSetting(int32_t count) override { calls.push_back("voices " + std::to_string(count)); }
  void useHardwareVoices() override { calls.push_back("hardware"); }
  void useSoftwareVoices() override { calls.push_back("software"); }
  int32_t getHardwareVoiceCount() override { return hardwareVoices; }
  void setTemplateLevel(const std::string& level) override { calls.push_back("level " + level); }
  int32_t hardwareVoices = 1;
  std::vector<std::string> calls;
};

class RecordingSoundMenu final : public ISoundOptionsMenu {
 public:
  void setMusicSettingsLoaded() override { musicSettingsLoaded = true; }
  void showInfoText(const std::string& key) override { texts.push_back("info " + key); }
  void hideInfoText() override { texts.push_back("hide"); }
  void showConfirmText(const std::string& key) override { texts.push_back("confirm " + key); }
  void reloadVoiceSounds() override { ++voiceReloads; }
  void updatePlayersVoiceLanguage() override { ++playerUpdates; }
  bool musicSettingsLoaded = false;
  std::vector<std::string> texts;
  int voiceReloads = 0;
  int playerUpdates = 0;
};

class RecordingProfiles final : public ISettingsProfileHost {
 public:
  std::string getProfileName() override { return profile; }
  void selectProfile(const std::string& name) override { profile = name; }
  bool isProfileViewShown() override { return viewShown; }
  void setConfirmation(int32_t value) override { confirmation = value; }
  std::string profile = "Custom";
  bool viewShown = false;
  int32_t confirmation = -1;
};

// Settings files live in the temporary folder; scripts run through the console.
class SoundApplication final : public testing::MenuApplicationStub {
 public:
  // Settings paths stay relative: the working folder is the temporary folder.
  explicit SoundApplication(tes2::io::OldConsole& console) : m_console(console) {}
  float getFixedStepLength() override { return 0.1f; }
  bool runScript(const std::string& path) override {
    std::string output;
    const bool ran = m_console.run(path, std::vector<std::string>(8), output);
    scriptOutput += output;
    return ran;
  }
  std::string scriptOutput;

 private:
  tes2::io::OldConsole& m_console;
};

// Only the sound options page.
class SoundPages final : public IFrontEndPageFactory {
 public:
  std::unique_ptr<ISoundOptionsPage> createSoundOptionsPage() override {
    return std::make_unique<SoundOptionsPage>();
  }
  std::unique_ptr<HostPage> createHostPage() override { return nullptr; }
};

class SoundWorld : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    std::filesystem::create_directories(path("Settings/Profiles/Custom"));
    std::filesystem::create_directories(path("Settings/Profiles/Default"));
    module = ks::createMenuCommandModule();
    module->init();
    system.init();
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    // A pointer file's run line names its file from the pointer's folder, as in the game.
    console.setUseRelativePaths(true);
    SoundPages factory;
    frontEnd = std::make_unique<FrontEndManager>(&factory);
    page = dynamic_cast<SoundOptionsPage*>(frontEnd->getSoundOptionsPage());
    ASSERT_NE(page, nullptr);
    page->setLinks({&menu, &sound, &application, &profiles});
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
  }
  void TearDown() override {
    frontEnd.reset();
    tes2::consoleDictionary().unregisterCommands(ks::menuCommandList());
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("menu"));
    if (module) module->release();
    tes2::io::g_fileManager = nullptr;
    std::filesystem::current_path(m_previousFolder);
    FileManagerFolderTest::TearDown();
  }
  std::string read(const std::string& name) {
    auto text = SettingsFiles::readFile(path(name));
    return text ? *text : std::string("<missing>");
  }

  tes2::io::OldConsole console;
  tes2::IModule* module = nullptr;
  glyx::testing::RecordingSystem system{800, 600};
  SoundApplication application{console};
  RecordingSoundSystem sound;
  RecordingSoundMenu menu;
  RecordingProfiles profiles;
  std::unique_ptr<FrontEndManager> frontEnd;
  SoundOptionsPage* page = nullptr;
  std::filesystem::path m_previousFolder;
};

}  // namespace orka::menus::testing
