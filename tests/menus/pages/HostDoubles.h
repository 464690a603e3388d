#pragma once
// Recording stand-ins for what the host page reaches: the menu host, the
// application (its map list written and run back as the real one does), the
// join, options and info pages and the matchmaking manager's host side.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "menus/HostPageHosts.h"

namespace orka::menus::testing {

class RecordingHostMenu final : public IHostMenu {
 public:
  int32_t getSessionKind() override { return sessionKind; }
  void setSessionKind(int32_t kind) override { sessionKind = kind; }
  void setRequestedMode(int32_t mode) override { requestedMode = mode; }
  void setLoadingTextKey(const std::string& key) override { loadingTextKey = key; }
  void showErrorText(const std::string& id) override { errors.push_back(id); }
  void playMenuOk() override { sounds.push_back("ok"); }
  void playMenuCancel() override { sounds.push_back("cancel"); }
  void playMenuInvalid() override { sounds.push_back("invalid"); }
  void playMenuHighLight() override { sounds.push_back("highlight"); }

  int32_t sessionKind = -1;
  int32_t requestedMode = 0;
  std::string loadingTextKey;
  std::vector<std::string> errors;
  std::vector<std::string> sounds;
};

// The server start's values as the page passed them.
struct ServerStart {
  int32_t maxPlayers, scoreLimit, gameTime;
  float gameStartDelay, roundStartDelay, soldierFriendlyFire, vehicleFriendlyFire, ticketRatio, attackerTicketRatio;
  int32_t numberOfRounds, spawnTime;
  std::string password;
  bool freeCamera;
};

class FakeApplication final : public IHostApplication {
 public:
  static constexpr const char* c_mapListFile = "Settings/maplist.con";

  ks::ServerSettings readServerSettings(const std::string& file) override {
    ++reads;
    files.push_back("read " + file);
    return settingsFile;
  }
  void saveServerSettings(const ks::ServerSettings& settings, const std::string& file) override {
    settingsFile = settings;
    files.push_back("save " + file);
    ++saves;
  }
  bool gamePortFree(const std::string& address, int32_t port) override {
    portsAsked.push_back(address + ":" + std::to_string(port));
    return portFree;
  }
  void clearMapList() override { mapList.clear(); }
  void addToMapList(const std::string& level) override { mapList.push_back(level); }
  void saveMapList(const std::string& current) override {
    std::string text;
    for (const std::string& level : mapList) text += "game.addLevel " + level + "\n";
    mapListText = text + "game.setCurrentLevel " + (current.empty() ? getNextLevelName(true) : current) + "\n";
  }
  std::string mapListFile() override { return c_mapListFile; }
  void setCurrentLevel(const std::string& level) override { currentLevel = level; }
  std::string getCurrentLevelName() override { return currentLevel; }
  std::string getNextLevelName(bool wrap) override {
    for (size_t i = 0; i < mapList.size(); ++i)
      if (mapList[i] == currentLevel && i + 1 < mapList.size()) return mapList[i + 1];
    return wrap && !mapList.empty() ? mapList.front() : std::string();
  }
  std::string getReadableSettingsFile(const std::string& name) override { return "settings/" + name; }
  // Only the map list file is known; its two commands as the game console runs them.
  void runScript(const std::string& path) override {
    scripts.push_back(path);
    if (path != std::string("settings/") + c_mapListFile) return;
    std::istringstream lines(mapListText);
    std::string command, argument;
    while (lines >> command >> argument) {
      if (command == "game.addLevel") mapList.push_back(argument);
      if (command == "game.setCurrentLevel") currentLevel = argument;
    }
  }
  void setDedicated(bool on) override {
    dedicated = on;
    settingsFile.dedicated = on;
  }
  void setServerGamePlayMode(int32_t mode) override { playMode = mode; }
  bool gameExists() override { return gameRunning; }
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + "|" + mod);
  }
  void startServer(int32_t maxPlayers, int32_t scoreLimit, int32_t gameTime, float gameStartDelay,
                   float roundStartDelay, float soldierFriendlyFire, float vehicleFriendlyFire, float ticketRatio,
                   float attackerTicketRatio, int32_t numberOfRounds, int32_t spawnTime, const std::string& password,
                   bool freeCamera) override {
    starts.push_back({maxPlayers, scoreLimit, gameTime, gameStartDelay, roundStartDelay, soldierFriendlyFire,
                      vehicleFriendlyFire, ticketRatio, attackerTicketRatio, numberOfRounds, spawnTime, password,
                      freeCamera});
  }
  void setMenuActive(bool active) override { menuActive = active; }

  ks::ServerSettings settingsFile;
  int reads = 0, saves = 0;
  std::vector<std::string> files;
  bool portFree = true;
  std::vector<std::string> portsAsked;
  std::vector<std::string> mapList;
  std::string mapListText;
  std::string currentLevel;
  std::vector<std::string> scripts;
  bool dedicated = false;
  int32_t playMode = 0;
  bool gameRunning = false;
  std::vector<std::string> restarts;
  std::vector<ServerStart> starts;
  bool menuActive = true;
};

class RecordingJoinPage final : public IHostJoinPage {
 public:
  void setErrorText(const std::u16string& text) override { errorText = text; }
  void setInfoText(const std::u16string& text) override { infoText = text; }
  void setLoadPicture(const std::string& picture) override { loadPicture = picture; }
  int32_t getLoadState() override { return loadState; }
  void setLoadState(int32_t state) override { loadState = state; }
  void setTransitionEffect(int32_t value) override { transitionEffect = value; }

  std::u16string errorText, infoText;
  std::string loadPicture;
  int32_t loadState = 0;
  int32_t transitionEffect = 0;
};

class RecordingOptionsPage final : public IHostOptionsPage {
 public:
  void save() override { calls.push_back("save"); }
  void loadOptions() override { calls.push_back("loadOptions"); }
  std::vector<std::string> calls;
};

class RecordingInfoPage final : public IHostInfoPage {
 public:
  int32_t getWelcomeLineCount() override { return count; }
  void setWelcomeLineCount(int32_t value) override { count = value; }
  std::string getWelcomeLine(int32_t index) override { return lines.at(static_cast<size_t>(index)); }
  void setText(int32_t index, const std::string& text) override {
    if (index >= 0 && index <= 9) lines[static_cast<size_t>(index)] = text;
  }
  void updateBriefing() override { ++briefings; }

  int32_t count = 0;
  std::array<std::string, 10> lines;
  int briefings = 0;
};

class RecordingReporting final : public IHostReporting {
 public:
  void startHosting(const std::string& address) override {
    calls.push_back("host " + address);
    host = true;
  }
  bool hasHost() override { return host; }
  void setHostPort(int32_t port) override { calls.push_back("port " + std::to_string(port)); }
  void startServices(const std::string& name) override { calls.push_back("start " + name); }
  void stopServices(const std::string& name) override { calls.push_back("stop " + name); }

  bool host = false;
  std::vector<std::string> calls;
};

}  // namespace orka::menus::testing
