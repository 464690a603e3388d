#pragma once
// The single-player page with its campaign and skirmish pages in a front-end
// manager over a recording GUI system, the level list over level folders in a
// temporary folder, the game's and the menu command module's "game" commands
// registered (the game's first) and a console that runs the level and
// settings scripts. The menu host, the start-up, the game, the join, info,
// change-team and general options pages are recording stand-ins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "game/module/GameConsoleObjects.h"
#include "glyx/Data.h"
#include "glyx/System.h"
#include "menus/HostPageHosts.h"
#include "menus/LevelList.h"
#include "menus/PageManagers.h"
#include "menus/SinglePlayerHosts.h"
#include "menus/SinglePlayerPage.h"
#include "menus/SkirmishPage.h"
#include "menus/commands/MenuCommandModule.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/game/module/SessionSetupDouble.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::testing {

// Every call on the stand-ins, in order, as one line each.
using CallLog = std::vector<std::string>;

class SinglePlayerApplication final : public MenuApplicationStub {
 public:
  SinglePlayerApplication(tes2::io::OldConsole& console, CallLog& log) : m_console(console), m_log(log) {}
  void setRoot(const std::string& root) { m_root = root; }
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    m_log.push_back("restart [" + options + "] [" + mod + "]");
  }
  bool isRestarted() override { return restarted; }
  std::string getReadableSettingsFile(const std::string& name) override { return m_root + "/" + name; }
  std::string getWritableSettingsFile(const std::string& name) override { return m_root + "/" + name; }
  bool runScript(const std::string& path) override {
    std::string output;
    return m_console.run(path, std::vector<std::string>(8), output);
  }

  bool restarted = false;

 private:
  tes2::io::OldConsole& m_console;
  CallLog& m_log;
  std::string m_root;
};

class SinglePlayerMenu final : public ISinglePlayerMenu {
 public:
  explicit SinglePlayerMenu(CallLog& log) : m_log(log) {}
  int32_t getSessionKind() override { return sessionKind; }
  void setSessionKind(int32_t kind) override {
    sessionKind = kind;
    m_log.push_back("session " + std::to_string(kind));
  }
  void setRequestedMode(int32_t mode) override { m_log.push_back("mode " + std::to_string(mode)); }
  void setLevelName(const std::string& name) override { m_log.push_back("levelName " + name); }
  void playMenuOk() override { m_log.push_back("ok sound"); }
  void playMenuCancel() override { m_log.push_back("cancel sound"); }
  void playMenuHighLight() override { m_log.push_back("highlight sound"); }
  void playMenuStartGame() override { m_log.push_back("start sound"); }
  void clearMessages() override { m_log.push_back("clearMessages"); }
  void hidePauseMessage() override { m_log.push_back("hidePause"); }
  void setPendingCampaignStart() override { m_log.push_back("pendingCampaignStart"); }
  void leaveGame() override { m_log.push_back("leaveGame"); }
  void stopMenuMusic() override { m_log.push_back("stopMusic"); }
  void playMenuMusic(int32_t music) override { m_log.push_back("music " + std::to_string(music)); }

  int32_t sessionKind = -1;

 private:
  CallLog& m_log;
};

class SinglePlayerStarts final : public ISinglePlayerStarts {
 public:
  explicit SinglePlayerStarts(CallLog& log) : m_log(log) {}
  void startSinglePlayer(int32_t team, int32_t startKind, int32_t ratioA, int32_t ratioB, int32_t lives,
                         float aiSkill) override {
    char line[128];
    std::snprintf(line, sizeof line, "startSinglePlayer %d %d %d %d %d %g", team, startKind, ratioA, ratioB, lives,
                  static_cast<double>(aiSkill));
    m_log.push_back(line);
  }
  void setLevelPath(const std::string& path) override { m_log.push_back("levelPath " + path); }
  void resumeGame() override { m_log.push_back("resume"); }
  void setReturnToMenu(bool on) override { m_log.push_back(std::string("returnToMenu ") + (on ? "1" : "0")); }
  bool isDisplayBusy() override { return displayBusy; }
  bool getServerValues(SkirmishServerValues& values) override {
    if (!server) return false;
    values = serverValues;
    return true;
  }
  bool restartMap() override {
    m_log.push_back("restartMap");
    return server;
  }

  bool displayBusy = false;
  bool server = false;
  SkirmishServerValues serverValues;

 private:
  CallLog& m_log;
};

class SinglePlayerJoin final : public ISinglePlayerJoinPage {
 public:
  explicit SinglePlayerJoin(CallLog& log) : m_log(log) {}
  int32_t getLoadState() override { return loadState; }
  void setLoadState(int32_t state) override {
    loadState = state;
    m_log.push_back("loadState " + std::to_string(state));
  }
  void setLoadingMode(int32_t mode) override { m_log.push_back("loadingMode " + std::to_string(mode)); }
  void setLoadingText(const std::string& folder) override { m_log.push_back("loadingText " + folder); }
  void setServerAddress(const std::string& folder) override { m_log.push_back("serverAddress " + folder); }
  void setInfoText(const std::u16string& text) override {
    m_log.push_back("infoText " + std::string(text.begin(), text.end()));
  }

  int32_t loadState = 0;

 private:
  CallLog& m_log;
};

class SinglePlayerInfo final : public ISinglePlayerInfoPage {
 public:
  explicit SinglePlayerInfo(CallLog& log) : m_log(log) {}
  void setGameValues(int32_t friendlyFire, int32_t lives, bool information) override {
    m_log.push_back("infoValues " + std::to_string(friendlyFire) + " " + std::to_string(lives) + " " +
                    (information ? "1" : "0"));
  }
  void updateBriefing() override { m_log.push_back("updateBriefing"); }

 private:
  CallLog& m_log;
};

class SinglePlayerChangeTeam final : public ISinglePlayerChangeTeamPage {
 public:
  explicit SinglePlayerChangeTeam(CallLog& log) : m_log(log) {}
  void setActive(bool active) override { m_log.push_back(std::string("changeTeam ") + (active ? "1" : "0")); }

 private:
  CallLog& m_log;
};

class SinglePlayerOptions final : public IHostOptionsPage {
 public:
  explicit SinglePlayerOptions(CallLog& log) : m_log(log) {}
  void save() override { m_log.push_back("saveGeneralOptions"); }
  void loadOptions() override { m_log.push_back("loadGeneralOptions"); }

 private:
  CallLog& m_log;
};

class SinglePlayerGame final : public IMenuGame {
 public:
  bool gameExists() override { return exists; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}

  bool exists = false;
};

// A front end holding only the single-player page.
class SinglePlayerPages final : public IFrontEndPageFactory {
 public:
  explicit SinglePlayerPages(const SinglePlayerLinks& links) : m_links(links) {}
  std::unique_ptr<HostPage> createHostPage() override { return std::make_unique<HostPage>(); }
  std::unique_ptr<ISinglePlayerPage> createSinglePlayerPage() override {
    return std::make_unique<SinglePlayerPage>(m_links);
  }

 private:
  SinglePlayerLinks m_links;
};

class SinglePlayerWorld : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    // The game module comes first in the module table.
    tes2::consoleDictionary().registerCommands(ks::gameCommandList());
    ks::g_gameSetup = &setup;
    module = ks::createMenuCommandModule();
    module->init();
    system.init();
    application.setRoot(m_root);
    links.menu = &menu;
    links.application = &application;
    links.game = &game;
    links.starts = &starts;
    links.joinPage = &join;
    links.infoPage = &info;
    links.changeTeamPage = &changeTeam;
    links.generalOptions = &options;
    SinglePlayerPages pages(links);
    frontEnd = std::make_unique<FrontEndManager>(&pages);
    page = static_cast<SinglePlayerPage*>(frontEnd->getSinglePlayerPage());
    page->setLinks([this] {
      SinglePlayerLinks withHost = links;
      withHost.hostPage = frontEnd->getHostPage();
      return withHost;
    }());
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
  }
  void TearDown() override {
    frontEnd.reset();
    levels.reset();
    tes2::consoleDictionary().unregisterCommands(ks::menuCommandList());
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("menu"));
    tes2::consoleDictionary().unregisterCommands(ks::gameCommandList());
    module->release();
    ks::g_gameSetup = nullptr;
    tes2::io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }

  // A level folder under "Kestal/Levels/" with these files (relative to it).
  void addLevel(const std::string& folder, const std::vector<std::string>& files) {
    for (const std::string& file : files) writeDiskFile("Kestal/Levels/" + folder + "/" + file, "");
  }
  void addSinglePlayerLevel(const std::string& folder) {
    addLevel(folder, {"SinglePlayerAllied.con", "GameTypes/conquest.con"});
  }
  // Scans the level folders (the temporary folder's when folder is empty);
  // the menu scripts run through this console.
  LevelList& scanLevels(const std::string& folder = "") {
    LevelSources sources;
    sources.localise = [](const std::string& key) { return std::u16string(key.begin(), key.end()); };
    sources.runScript = [this](const std::string& path) {
      std::string output;
      return console.run(path, std::vector<std::string>(8), output);
    };
    levels = std::make_unique<LevelList>(sources);
    levels->scanLevelsFolder(folder.empty() ? path("Kestal/Levels/") : folder);
    return *levels;
  }

  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_fullAccess);
    return result;
  }
  // Calls a registered page function as the menu files do.
  bool call(const std::string& function) {
    auto* found = dynamic_cast<glyx::Function*>(system.find(function.c_str()));
    EXPECT_NE(found, nullptr) << function;
    return found != nullptr && found->call(system);
  }
  std::string settingsFile() const { return "Settings/Profiles/Custom/SinglePlayerSettings.con"; }
  // The log's lines that start with prefix.
  CallLog callsStartingWith(const std::string& prefix) const {
    CallLog found;
    for (const std::string& line : log)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

  CallLog log;
  tes2::io::OldConsole console;
  ks::test::SessionSetup setup;
  tes2::IModule* module = nullptr;
  glyx::testing::RecordingSystem system{800, 600};
  SinglePlayerApplication application{console, log};
  SinglePlayerMenu menu{log};
  SinglePlayerStarts starts{log};
  SinglePlayerJoin join{log};
  SinglePlayerInfo info{log};
  SinglePlayerChangeTeam changeTeam{log};
  SinglePlayerOptions options{log};
  SinglePlayerGame game;
  SinglePlayerLinks links;
  std::unique_ptr<LevelList> levels;
  std::unique_ptr<FrontEndManager> frontEnd;
  SinglePlayerPage* page = nullptr;
};

}  // namespace orka::menus::testing
