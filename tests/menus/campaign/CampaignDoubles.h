#pragma once
// Doubles of what the campaign page reaches: a start-up object whose scripts
// understand the few lines a campaign save and a map list hold, a menu that
// reads level statistics files, a game server that writes the save slot's two
// kinds of file, and recording in-game pages. Files live under one folder.
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "menus/CampaignPage.h"
#include "menus/KsListBoxData.h"

namespace orka::menus::testing {

inline std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class FakeOwner final : public ICampaignOwner {
 public:
  int32_t getTeam() override { return team; }
  void setTeam(int32_t value) override { team = value; }
  void loadSettings() override { ++loads; }
  void saveSettings() override { ++saves; }

  int32_t team = 2;
  int loads = 0;
  int saves = 0;
};

class FakeStartUp final : public ICampaignApplication {
 public:
  explicit FakeStartUp(std::string root) : root(std::move(root)) {}

  void clearMapList() override { mapList.clear(); }
  std::vector<std::string> getMapList() override { return mapList; }
  std::string getCurrentLevelName() override { return currentLevel; }
  void setCurrentLevel(const std::string& name) override { currentLevel = name; }
  std::string getNextLevelName(bool wrap) override {
    for (size_t i = 0; i < mapList.size(); ++i) {
      if (mapList[i] != currentLevel) continue;
      if (i + 1 < mapList.size()) return mapList[i + 1];
      break;
    }
    return wrap && !mapList.empty() ? mapList.front() : std::string();
  }
  std::string getReadableSettingsFile(const std::string& name) override { return root + "/" + name; }
  bool runScript(const std::string& path) override {
    scripts.push_back(path);
    std::string text;
    if (path == CampaignPage::c_mapListScript) {
      text = mapListScript;
    } else {
      std::ifstream in(path);
      if (!in) return false;
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string command, argument;
      words >> command;
      std::getline(words >> std::ws, argument);
      if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
      if (command == "game.addLevel") mapList.push_back(argument);
      else if (command == "game.setCurrentLevel") currentLevel = argument;
    }
    return true;
  }
  bool fileExists(const std::string& path) override { return std::filesystem::is_regular_file(path); }
  std::vector<std::string> listFiles(const std::string& folder) override {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      names.push_back(entry.path().filename().string());
    return names;
  }
  bool deleteFile(const std::string& path) override {
    deleted.push_back(path);
    std::error_code error;
    return std::filesystem::remove(path, error);
  }
  bool isRestarted() override { return restarted; }
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options);
    restartMods.push_back(mod);
  }
  bool gameExists() override { return gameLoaded; }
  void setReturnToMenu(bool on) override { returnToMenu = on; }
  void togglePause(bool on) override { pauses.push_back(on); }

  std::string root;
  std::string mapListScript;
  std::vector<std::string> mapList;
  std::string currentLevel;
  std::vector<std::string> scripts;
  std::vector<std::string> deleted;
  std::vector<std::string> restarts;
  std::vector<std::string> restartMods;
  std::vector<bool> pauses;
  bool restarted = false;
  bool gameLoaded = false;
  bool returnToMenu = false;
};

class FakeCampaignMenu final : public ICampaignMenu {
 public:
  explicit FakeCampaignMenu(FakeStartUp& startUp) : startUp(startUp) {}

  std::string getProfileName() override { return profile; }
  int32_t getSessionKind() override { return sessionKind; }
  void setSessionKind(int32_t kind) override { sessionKind = kind; }
  void playMenuOk() override { sounds.push_back("ok"); }
  void playMenuCancel() override { sounds.push_back("cancel"); }
  void playMenuHighLight() override { sounds.push_back("highlight"); }
  void playMenuMusic(int32_t number) override { music.push_back(number); }
  void stopMenuMusic() override { music.push_back(0); }
  bool takeDebriefingMusic() override { return std::exchange(debriefingMusic, false); }
  void setInterface(int32_t id) override { interfaceId = id; }
  void showLoadingMenu() override { mode = 3; }
  void showFrontEnd() override { mode = 0; }
  void setLevelName(const std::string& name) override { levelName = name; }
  // Keys come back as they are, so tests read the keys a page shows.
  std::u16string lookupText(const std::string& key) override { return wide(key); }
  bool loadLevelStatistics(const std::string& profileName, int32_t id, const std::string& folder,
                           LevelStatistics& statistics) override {
    statisticsLoads.push_back(profileName + "/" + std::to_string(id) + "/" + folder);
    statistics = LevelStatistics();
    std::ifstream in(startUp.getReadableSettingsFile("save/" + profileName + "/" + std::to_string(id) + "/" + folder +
                                                     ".con"));
    if (!in) return false;
    std::string command;
    while (in >> command) {
      std::string rest;
      std::getline(in, rest);
      std::istringstream words(rest);
      std::string name;
      int32_t value = 0;
      auto count = [&](std::map<std::string, int32_t>& map) {
        words >> name >> value;
        map[name] = value;
      };
      if (command == "playerStats.setScore") words >> statistics.score;
      else if (command == "playerStats.setKills") words >> statistics.kills;
      else if (command == "playerStats.setDeaths") words >> statistics.deaths;
      else if (command == "playerStats.setVictoryType") words >> statistics.victoryType;
      else if (command == "playerStats.setWinner") words >> statistics.winner;
      else if (command == "playerStats.setVehicleDestroyed") count(statistics.vehiclesDestroyed);
      else if (command == "playerStats.setBulletsFired") count(statistics.bulletsFired);
      else if (command == "playerStats.setBulletsGivingDamage") count(statistics.bulletsGivingDamage);
    }
    return true;
  }
  void clearMessages() override { ++messageClears; }
  std::string getTeamPicture(int32_t team) override { return team == 2 ? "Menu/allied.tga" : "Menu/axis.tga"; }

  FakeStartUp& startUp;
  std::string profile = "Custom";
  int32_t sessionKind = -1;
  std::vector<std::string> sounds;
  std::vector<int32_t> music;
  bool debriefingMusic = true;
  int32_t interfaceId = -1;
  int32_t mode = -1;
  std::string levelName;
  int messageClears = 0;
  // "profile/id/folder" of each statistics load asked for.
  std::vector<std::string> statisticsLoads;
};

// One round of the local player, as the server double saves it.
struct RoundFigures {
  int32_t score = 0, kills = 0, deaths = 0, victoryType = 0, winner = 0;
  std::map<std::string, int32_t> vehicles, fired, hits;
};

// The game server: its campaign save writes the level statistics file of the
// level just played and the campaign file naming the next level.
class FakeCampaignServer final : public ICampaignGame {
 public:
  FakeCampaignServer(FakeStartUp& startUp, CampaignPage& page) : startUp(startUp), page(page) {}

  bool isGameServer() override { return server; }
  bool saveCampaign(const std::string& profile) override {
    saves.push_back(profile);
    const std::string slot = "save/" + profile + "/" + std::to_string(page.getCampaignId()) + "/";
    std::filesystem::create_directories(startUp.getReadableSettingsFile(slot));
    const std::string level = startUp.getCurrentLevelName();
    {
      std::ofstream out(startUp.getReadableSettingsFile(slot + level + ".con"));
      out << "playerStats.setCurrentLevel " << level << "\n"
          << "playerStats.setCampaignScores 2\n"
          << "playerStats.setMissionNr 1\n"
          << "playerStats.setVictoryType " << round.victoryType << "\n"
          << "playerStats.setWinner " << round.winner << "\n"
          << "playerStats.setDeaths " << round.deaths << "\n"
          << "playerStats.setKills " << round.kills << "\n"
          << "playerStats.setScore " << round.score << "\n";
      for (const auto& [name, count] : round.vehicles)
        out << "playerStats.setVehicleDestroyed " << name << " " << count << "\n";
      for (const auto& [name, count] : round.fired)
        out << "playerStats.setBulletsFired " << name << " " << count << "\n";
      for (const auto& [name, count] : round.hits)
        out << "playerStats.setBulletsGivingDamage " << name << " " << count << "\n";
    }
    std::ofstream out(startUp.getReadableSettingsFile(slot + "campaign.con"));
    out << "game.setCurrentLevel \"" << startUp.getNextLevelName(false) << "\"\n"
        << "game.setCampaignScores 2\n"
        << "game.setCampaignAiSkill " << page.getAiSkill() << "\n"
        << "game.setCampaignBotRatio " << page.getBotRatio() << "\n"
        << "game.setCampaignNrOfLives " << page.getNrOfLives() << "\n"
        << "game.setCampaignDifficulty " << page.getDifficultyLevel() << "\n"
        << "game.setCampaignPercentageOfBots 100\n"
        << "game.setCampaignPercentageOfCpu 100\n"
        << "game.setMissionNr 2\n";
    return true;
  }
  void restartMap() override { ++mapRestarts; }
  bool getLocalPlayerTotals(CampaignTotals& out) override {
    out = totals;
    return hasPlayer;
  }
  bool getVehicleKind(const std::string& name, int32_t& type, int32_t& category) override {
    auto found = kinds.find(name);
    if (found == kinds.end()) return false;
    type = found->second.first;
    category = found->second.second;
    return true;
  }

  FakeStartUp& startUp;
  CampaignPage& page;
  bool server = true;
  RoundFigures round;
  std::vector<std::string> saves;
  int mapRestarts = 0;
  bool hasPlayer = true;
  CampaignTotals totals;
  // Template name: vehicle type and category.
  std::map<std::string, std::pair<int32_t, int32_t>> kinds;
};

class FakeDebriefing final : public ICampaignDebriefingPage {
 public:
  FakeDebriefing() {
    statistics.addRow(0);
    for (int i = 0; i < 6; ++i) players.addRow(0);
  }
  int32_t getState() override { return state; }
  void setState(int32_t value) override { state = value; }
  void setResultTitle(const std::u16string& text) override { title = text; }
  void setResultSubtitle(const std::u16string& text) override { subtitle = text; }
  glyx::KsListBoxData* getStatisticsList() override { return &statistics; }
  glyx::KsListBoxData* getPlayerList() override { return &players; }

  int32_t state = 0;
  std::u16string title, subtitle;
  glyx::KsListBoxData statistics{"DebriefingStatistics"};
  glyx::KsListBoxData players{"DebriefingPlayers"};
};

class FakeInfo final : public ICampaignInfoPage {
 public:
  void setBriefingTexts(const std::u16string& a, const std::u16string& b, const std::u16string& c) override {
    texts = {a, b, c};
  }
  void setBriefingPicture(const std::string& name) override { picture = name; }
  std::vector<std::u16string> texts;
  std::string picture;
};

class FakeJoin final : public ICampaignJoinPage {
 public:
  int32_t getLoadState() override { return loadState; }
  void setLoadState(int32_t state) override { loadState = state; }
  void setLoadMode(int32_t mode) override { loadMode = mode; }
  void setInfoText(const std::u16string& text) override { infoText = text; }
  int32_t loadState = 0;
  int32_t loadMode = -1;
  std::u16string infoText;
};

class FakeChangeTeam final : public ICampaignChangeTeamPage {
 public:
  void setActive(bool on) override { active = on; }
  bool active = false;
};

class FakeOptions final : public ICampaignOptionsPage {
 public:
  void loadOptions() override { ++loads; }
  void saveWithoutConfirmation() override { ++saves; }
  int loads = 0;
  int saves = 0;
};

}  // namespace orka::menus::testing
