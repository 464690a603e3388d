#pragma once
// Recording stand-ins for what the join pages reach, and a fixture that wires
// the three pages to a real matchmaking manager (which writes the rows) and
// a browser double that records every request and keeps a real join object
// for the servers' answers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "matchmaking/MatchmakingManager.h"
#include "matchmaking/MatchmakingObjects.h"
#include "menus/KsListBoxData.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/JoinBrowserMenu.h"
#include "menus/join/JoinPageHosts.h"
#include "menus/join/LanJoinPage.h"
#include "menus/join/ServerInfoPage.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::ks::testing {

class RecordingJoinMenu final : public IJoinMenu {
 public:
  int32_t getSessionKind() override { return sessionKind; }
  void setSessionKind(int32_t kind) override { sessionKind = kind; }
  void setRequestedMode(int32_t mode) override { requestedMode = mode; }
  void setLoadingTextKey(const std::string& key) override { loadingTextKey = key; }
  void showErrorText(const std::string& id) override { errors.push_back(id); }
  void playMenuOk() override {}
  void playMenuCancel() override {}
  void playMenuInvalid() override {}
  void playMenuHighLight() override { ++highlights; }
  bool isInternet() override { return internet; }
  void setInternet(bool on) override { internet = on; }
  int32_t getMultiplayerMenu() override { return multiplayerMenu; }
  void startPostShowDelay(float seconds) override { postShowDelay = seconds; }
  std::u16string lookupText(const std::string& key) override {
    if (key == "MULTIPLAYER_MS") return u"ms";
    return u"<" + std::u16string(key.begin(), key.end()) + u">";
  }
  bool getCurrentLevel(std::string& name) override {
    name = currentLevel;
    return !currentLevel.empty();
  }
  void setLevelName(const std::string& name) override { levelName = name; }
  void setPendingConnection(const std::string& address) override { pending = address; }
  std::string getPendingConnection() override { return pending; }
  float getFrameTime() override { return frameTime; }

  int32_t sessionKind = -1;
  int32_t requestedMode = -1;
  std::string loadingTextKey;
  std::vector<std::string> errors;
  int highlights = 0;
  bool internet = false;
  int32_t multiplayerMenu = 0;
  float postShowDelay = 0;
  std::string currentLevel;
  std::string levelName;
  std::string pending;
  float frameTime = 0;
};

class FakeJoinApplication final : public IJoinApplication {
 public:
  bool gameExists() override { return game; }
  void clearDedicated() override { dedicated = false; }
  std::string findInstalledMod(const std::string& name) override {
    for (const std::string& mod : installed)
      if (strcasecmp(mod.c_str(), name.c_str()) == 0) return mod;
    return "Kestal";
  }
  std::string getModId() override { return activeMod; }
  bool isExpansionMod(const std::string& mod) override { return mod == "Tellun1" || mod == "Tellun2"; }
  std::string getReconnectPassword() override { return game ? reconnectPassword : ""; }
  bool startClient(const std::string& address, const std::string& player, int32_t flags,
                   const std::string& password) override {
    clients.push_back(address + " " + player + " " + std::to_string(flags) + " " + password);
    if (clientStarts && gameOnStart) game = true;
    return clientStarts;
  }
  void setConnectionType(int32_t type) override { connectionType = type; }
  void setReturnToMenu(bool on) override { returnToMenu = on; }
  void resetInputSampler() override { ++samplerResets; }

  bool game = false;
  std::string reconnectPassword = "pw";
  bool dedicated = true;
  std::vector<std::string> installed{"Kestal", "Tellun1", "Forge"};
  std::string activeMod = "Kestal";
  std::vector<std::string> clients;
  bool clientStarts = true;
  // The started client makes the game object.
  bool gameOnStart = false;
  int32_t connectionType = 0;
  bool returnToMenu = true;
  int samplerResets = 0;
};

class RecordingLoadingPage final : public IJoinLoadingPage {
 public:
  void setAttemptCount(int32_t count) override { attempts = count; }
  void setLoadState(int32_t state) override { loadState = state; }
  void setInfoText(const std::u16string& text) override { infoText = text; }
  void setErrorText(const std::u16string& text) override { errorText = text; }
  void setShowDefaultLoadingPicture(bool on) override { defaultPicture = on; }
  void setTransitionEffect(int32_t value) override { transition = value; }
  std::string getPassword() override { return password; }

  int32_t attempts = -1;
  int32_t loadState = 0;
  std::u16string infoText, errorText;
  bool defaultPicture = false;
  int32_t transition = 0;
  std::string password = "secret";
};

class RecordingOptionsPage final : public IJoinOptionsPage {
 public:
  void saveWithoutConfirmation() override { ++saves; }
  void loadOptions() override { ++loads; }
  std::string getPlayerName() override { return "Ann"; }
  int32_t getConnectionSetting() override { return connection; }

  int saves = 0;
  int loads = 0;
  int32_t connection = 2;
};

class RecordingFilterPage final : public IJoinFilterPage {
 public:
  bool takeSkipNextSelection() override { return std::exchange(skip, false); }
  void saveFilters() override { calls.push_back("saveFilters"); }
  void loadFilters() override { calls.push_back("loadFilters"); }
  void fillCustomGameFilterList() override { calls.push_back("fillCustomGames"); }
  matchmaking::ServerFilters getFilters() override { return {}; }

  bool skip = false;
  std::vector<std::string> calls;
};

class RecordingMenuApplication final : public menus::testing::MenuApplicationStub {
 public:
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + "|" + mod);
  }
  float getFixedStepLength() override { return 0.1f; }
  menus::MenuCharacterRing* getCharacterRing() override { return nullptr; }

  std::vector<std::string> restarts;
};

// Requests as "aux gamespy 10.0.0.5 23000 5"; rows through the real manager.
class RecordingBrowser final : public IServerBrowser {
 public:
  explicit RecordingBrowser(matchmaking::MatchmakingManager* manager) : m_manager(manager) {}

  void openServerBrowser() override {
    calls.push_back("open");
    if (!join) join = std::make_unique<matchmaking::JoinMatchmaking>(nullptr, nullptr, nullptr, 10, "kestalgame2",
                                                                     "kestalgame2");
  }
  matchmaking::JoinMatchmaking* getJoinMatchmaking() override { return join.get(); }
  void serverListFullUpdate(const std::string& service) override { calls.push_back("full " + service); }
  void serverListAuxUpdate(const std::string& service, const std::string& address, uint32_t port,
                           matchmaking::QueryType type) override {
    calls.push_back("aux " + service + " " + address + " " + std::to_string(port) + " " + std::to_string(type));
  }
  void serverListInfoUpdate(const std::string& service, const std::string& filter,
                            matchmaking::QueryType type) override {
    calls.push_back("info " + service + " " + filter + " " + std::to_string(type));
  }
  void stopUpdate(const std::string& service) override { calls.push_back("stop " + service); }
  bool isUpdating(const std::string&) override { return updating; }
  void addServer(const std::string& service, const std::string& address, uint32_t id, uint32_t port,
                 const std::string& text) override {
    calls.push_back("add " + service + " " + address + " " + std::to_string(id) + " " + std::to_string(port) + " " +
                    text);
  }
  void sortServers(const std::string& service, bool ascending, const std::string& key,
                   matchmaking::CompareMode mode) override {
    calls.push_back("sort " + service + " " + (ascending ? "up " : "down ") + key + " " + std::to_string(mode));
  }
  void addServerRow(const matchmaking::ServerValues& values, bool isLan) override {
    m_manager->addServerRow(values, isLan);
  }

  // The calls that begin with the prefix.
  std::vector<std::string> callsStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }

  std::unique_ptr<matchmaking::JoinMatchmaking> join;
  std::vector<std::string> calls;
  bool updating = true;

 private:
  matchmaking::MatchmakingManager* m_manager;
};

// One server as a browser would report it.
struct TestServer {
  std::string name, address, port = "14567", players = "3", maxPlayers = "32", ping = "40", gameName = "Kestal";
};

class JoinPagesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    links.menu = &menu;
    links.application = &application;
    links.join = &app;
    links.loadingPage = &loading;
    links.optionsPage = &options;
    links.filterPage = &filter;
    links.browser = &browser;
    for (menus::MenuPage* page : std::initializer_list<menus::MenuPage*>{&info, &internet, &lan}) {
      page->setSystem(&system);
      ASSERT_TRUE(page->registerData());
      ASSERT_TRUE(page->registerFunctions());
    }
    info.setLinks(links);
    internet.setLinks(links);
    lan.setLinks(links);
    info.linkLists();
  }

  // Runs a registered function as a menu file would.
  bool call(const std::string& path) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(path.c_str()));
    EXPECT_NE(function, nullptr) << path;
    return function ? function->call(system) : false;
  }

  void addServer(const TestServer& s, bool isLan) {
    matchmaking::ServerValues v;
    v.hostname = s.name;
    v.address = s.address;
    v.hostport = s.port;
    v.numplayers = s.players;
    v.maxplayers = s.maxPlayers;
    v.ping = s.ping;
    v.gameId = s.gameName;
    v.service = isLan ? "lan" : "gamespy";
    browser.addServerRow(v, isLan);
  }
  // A server the join object knows, at its query port, with its host port.
  matchmaking::ServerData* knownServer(const std::string& address, int32_t queryPort, const std::string& hostPort) {
    if (!browser.join) browser.openServerBrowser();
    matchmaking::ServerData* server = browser.join->newServerData("gamespy", 0, address, queryPort, 0);
    server->setValue("info", "hostport", hostPort.c_str());
    return server;
  }
  static std::string cell(const glyx::KsListBoxData& list, int32_t column, int32_t entry) {
    return list.getCellText(static_cast<unsigned>(column), static_cast<unsigned>(entry));
  }
  static void select(glyx::KsListBoxData& list, int32_t entry) { list.setSelected(entry); }

  glyx::testing::SoundSystem system;
  RecordingJoinMenu menu;
  RecordingMenuApplication application;
  FakeJoinApplication app;
  RecordingLoadingPage loading;
  RecordingOptionsPage options;
  RecordingFilterPage filter;
  JoinPageLinks links;
  ServerInfoPage info;
  InternetJoinPage internet{&info};
  LanJoinPage lan{&info};
  JoinBrowserMenu browserMenu{&menu, &options, &internet, &lan, &info};
  matchmaking::MatchmakingManager manager{&browserMenu, nullptr};
  RecordingBrowser browser{&manager};
};

}  // namespace orka::ks::testing
