#pragma once
// A settings world for the profile and general options pages: a temporary
// working folder holding the mod's settings tree, the file manager over the
// disk (optionally refusing writes into the game's tree, as a read-only
// install does), a temporary HOME as the documents folder, an application that
// resolves settings files as the program's does and runs scripts through a
// small console, the two real pages in a front-end manager, and recording
// stand-ins for the menu host, the game and the other pages.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "menus/ChatSettings.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/KsMenuHosts.h"
#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "menus/ProfilePage.h"
#include "menus/SettingsFiles.h"
#include "tests/common/TempDir.h"
#include "tests/engine/iofile/ReadOnlyGameTree.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::testing {

using orka::test::ReadOnlyGameTree;

// Settings files resolved as the program resolves them; scripts run through a
// console that knows "run" and the profile and player name commands and
// records every other command line.
class SettingsApplication final : public testing::MenuApplicationStub {
 public:
  static constexpr const char* c_settingsPath = "mods/Kestal/";

  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + "|" + mod);
  }
  bool isRestarted() override { return restarted; }
  int32_t getBuildNumber() override { return 1; }
  std::string getVersionTitle() override { return "Kestal 1"; }
  std::string getModPath() override { return c_settingsPath; }

  std::string getReadableSettingsFile(const std::string& name) override;
  std::string getWritableSettingsFile(const std::string& name) override;
  std::string findWritableSettingsFolder() override;
  bool runScript(const std::string& path) override;

  // Where the documents copy of the settings tree lives.
  static std::string documentsTree();

  bool restarted = false;
  std::vector<std::string> restarts;
  std::vector<std::string> scripts;   // the paths run, nested ones included
  std::vector<std::string> commands;  // command lines the console did not handle itself
  FrontEndManager* frontEnd = nullptr;
  GeneralOptionsPage* general = nullptr;
};

class RecordingOptionsMenu final : public IOptionsMenu {
 public:
  int32_t getSessionKind() override { return sessionKind; }
  bool isMovieRunning() override { return movie; }
  void showErrorText(const std::string& key) override { errors.push_back(key); }
  void playMenuOk() override { sounds.push_back("ok"); }
  void playMenuCancel() override { sounds.push_back("cancel"); }
  void playMenuInvalid() override { sounds.push_back("invalid"); }
  void playMenuHighLight() override { sounds.push_back("highlight"); }
  void exitProgram() override { ++exits; }
  IKsHudNode* getHudNode() override { return hud; }
  ChatSettings* getChatSettings() override { return &chat; }

  int32_t sessionKind = -1;
  bool movie = false;
  std::vector<std::string> errors;
  std::vector<std::string> sounds;
  int exits = 0;
  IKsHudNode* hud = nullptr;
  ChatSettings chat{nullptr, nullptr, nullptr};
};

class RecordingHud final : public IKsHudNode {
 public:
  bool getDebugMap() override { return false; }
  void setDebugMap(bool) override {}
  void setMapPicture(glyx::System&, const std::string&) override {}
  bool isBuddy(int32_t) override { return false; }
  void removeBuddy(int32_t) override {}
  glyx::Node* getMapNode() override { return nullptr; }
  void setMapPartner(glyx::Node*) override {}
  void runLevelSetUp() override {}
  void setStaticMinimap(bool on) override { staticMinimap.push_back(on); }
  void setMinimapOpacity(float opacity) override { opacities.push_back(opacity); }
  std::vector<bool> staticMinimap;
  std::vector<float> opacities;
};

class RecordingGame final : public IMenuGame {
 public:
  bool gameExists() override { return exists; }
  void setConnectionType(int32_t type) override { connectionTypes.push_back(type); }
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  bool isNetworkGame() override { return network; }
  bool isGameServer() override { return server; }
  void renameLocalPlayer(const std::string& name) override { renames.push_back(name); }
  bool exists = false;
  bool network = false;
  bool server = false;
  std::vector<int32_t> connectionTypes;
  std::vector<std::string> renames;
};

class RecordingToolTip final : public IToolTipPage {
 public:
  void hideToolTip() override { calls.push_back("hide"); }
  void setToolTipsOn(bool on) override { calls.push_back(on ? "on" : "off"); }
  void setText(const std::u16string& first, const std::u16string& second) override {
    texts.push_back(first + u"|" + second);
  }
  void setShowRadioToolTip(bool on) override { calls.push_back(on ? "radio on" : "radio off"); }
  std::vector<std::string> calls;
  std::vector<std::u16string> texts;
};

// The controls, sound, video and campaign pages, each writing into one shared log.
using PageLog = std::vector<std::string>;

class RecordingControls final : public IOptionsControlsPage {
 public:
  explicit RecordingControls(PageLog& log) : m_log(log) {}
  std::u16string getToolTipKeyName() override { return u"T"; }
  void loadControlGroups() override { m_log.push_back("controls load"); }
  void reloadControlGroups() override { m_log.push_back("controls reload"); }
  void updateControlGroups() override { m_log.push_back("controls update"); }

 private:
  PageLog& m_log;
};

class RecordingSound final : public IOptionsSoundPage {
 public:
  explicit RecordingSound(PageLog& log) : m_log(log) {}
  int32_t getAppliedQuality() override { return 3; }
  int32_t getAppliedDetail() override { return 1; }
  void setAppliedQuality(int32_t value) override { m_log.push_back("sound quality " + std::to_string(value)); }
  void setAppliedDetail(int32_t value) override { m_log.push_back("sound detail " + std::to_string(value)); }
  void loadOptions() override { m_log.push_back("sound load"); }
  void applyOptions() override { m_log.push_back("sound apply"); }
  void saveWithoutConfirmation() override { m_log.push_back("sound save"); }

 private:
  PageLog& m_log;
};

class RecordingVideo final : public IOptionsVideoPage {
 public:
  explicit RecordingVideo(PageLog& log) : m_log(log) {}
  int32_t getAppliedLightmaps() override { return 1; }
  int32_t getAppliedDetailTexture() override { return 2; }
  void setAppliedLightmaps(bool on) override { m_log.push_back(std::string("lightmaps ") + (on ? "1" : "0")); }
  void setAppliedDetailTexture(int32_t value) override { m_log.push_back("detail " + std::to_string(value)); }
  void loadOptions() override { m_log.push_back("video load"); }
  void applyOptions() override { m_log.push_back("video apply"); }
  void saveWithoutConfirmation() override { m_log.push_back("video save"); }
  void resetOptions() override { m_log.push_back("video reset"); }

 private:
  PageLog& m_log;
};

class RecordingCampaign final : public IOptionsCampaignPage {
 public:
  explicit RecordingCampaign(PageLog& log) : m_log(log) {}
  void reloadSavedCampaigns() override { m_log.push_back("campaigns"); }

 private:
  PageLog& m_log;
};

class RecordingJoinAddress final : public IDefaultServerAddress {
 public:
  void getDefaultIp(std::string& out, int32_t& outPort) override {
    out = address;
    outPort = port;
  }
  void setDefaultIp(const std::string& in, int32_t inPort) override {
    address = in;
    port = inPort;
    ++sets;
  }
  std::string address;
  int32_t port = 0;
  int sets = 0;
};

// Makes the two real pages; every other front-end page stays empty.
class OptionsPageFactory final : public IFrontEndPageFactory {
 public:
  std::unique_ptr<IProfilePage> createProfilePage() override { return std::make_unique<ProfilePage>(); }
  std::unique_ptr<IGeneralOptionsPage> createGeneralOptionsPage() override {
    return std::make_unique<GeneralOptionsPage>();
  }
  std::unique_ptr<HostPage> createHostPage() override { return nullptr; }
};

// The lexicon of these tests: "Custom" and "Default" have texts of their own.
OptionsTexts testTexts();

class ProfileWorld {
 public:
  explicit ProfileWorld(bool readOnlyGame = false);
  ~ProfileWorld();
  ProfileWorld(const ProfileWorld&) = delete;
  ProfileWorld& operator=(const ProfileWorld&) = delete;

  // The settings tree's file (relative to "mods/Kestal/") where the pages write
  // it: the game's tree, or the documents copy of a read-only install.
  std::string written(const std::string& relative) const;
  std::string read(const std::string& relative) const { return orka::test::readWholeFile(written(relative)); }
  bool has(const std::string& relative) const { return std::filesystem::exists(written(relative)); }
  // A file of the installed tree (what a read-only install leaves unchanged).
  std::string installed(const std::string& relative) const;
  void write(const std::string& relative, const std::string& text) const;
  // The five files of "Settings/" as they are now.
  std::map<std::string, std::string> settingsFiles() const;
  // Runs a registered function as a menu file would.
  bool call(const std::string& path);

  ProfilePage& profile() const { return *static_cast<ProfilePage*>(manager->getProfilePage()); }
  GeneralOptionsPage& general() const { return *static_cast<GeneralOptionsPage*>(manager->getGeneralOptionsPage()); }

  bool readOnly;
  orka::test::TempDir dir{"profiles"};
  std::filesystem::path oldFolder;
  tes2::io::IFileManager* previousFiles = nullptr;
  tes2::io::FileManager* files = nullptr;
  std::string oldHome;
  bool hadHome = false;
  std::string oldDocuments;
  bool hadDocuments = false;

  glyx::testing::RecordingSystem system;
  SettingsApplication application;
  RecordingOptionsMenu menu;
  RecordingGame game;
  RecordingHud hud;
  RecordingToolTip toolTip;
  PageLog pageLog;
  RecordingControls controls{pageLog};
  RecordingSound sound{pageLog};
  RecordingVideo video{pageLog};
  RecordingCampaign campaign{pageLog};
  RecordingJoinAddress join;
  OptionsPageFactory factory;
  int32_t confirmation = 0;
  std::unique_ptr<FrontEndManager> manager;
  std::unique_ptr<FrontEndProfileHost> profiles;
};

}  // namespace orka::menus::testing
