#pragma once
// Recording doubles of the menu host, its join pages and their list models,
// and of the start-up object's matchmaking answers.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "matchmaking/MatchmakingHosts.h"

namespace orka::matchmaking::test {

// Cells by column; a row is the n-th cell of every column. Column 0 counts the rows.
class RecordingList final : public IServerList {
 public:
  struct Cell {
    std::string text;
    Colour colour;
    bool picture = false;
    Placement placement;
  };

  int32_t findRow(int32_t columnA, const std::string& textA, int32_t columnB, const std::string& textB) override {
    for (int32_t r = 0; r < getRowCount(); ++r)
      if (getText(r, columnA) == textA && getText(r, columnB) == textB) return r;
    return -1;
  }
  void appendText(int32_t column, const std::string& text, const Colour& colour) override {
    columns[column].push_back({text, colour, false, {}});
  }
  void appendPicture(int32_t column, const std::string& picture, const Placement& placement) override {
    columns[column].push_back({picture, {}, true, placement});
  }
  void setText(int32_t row, int32_t column, const std::string& text, const Colour& colour) override {
    if (Cell* c = cell(row, column)) *c = {text, colour, false, {}};
  }
  void setPicture(int32_t row, int32_t column, const std::string& picture, const Placement& placement) override {
    if (Cell* c = cell(row, column)) *c = {picture, {}, true, placement};
  }
  std::string getText(int32_t row, int32_t column) override {
    Cell* c = cell(row, column);
    return c ? c->text : std::string();
  }
  void removeRow(int32_t row) override {
    for (auto& [column, cells] : columns)
      if (row >= 0 && row < static_cast<int32_t>(cells.size())) cells.erase(cells.begin() + row);
  }
  int32_t getRowCount() override { return static_cast<int32_t>(columns[0].size()); }
  int32_t getSelectedRow() override { return selected; }
  void selectRow(int32_t row) override { selected = row; }

  Cell* cell(int32_t row, int32_t column) {
    auto it = columns.find(column);
    if (it == columns.end() || row < 0 || row >= static_cast<int32_t>(it->second.size())) return nullptr;
    return &it->second[row];
  }

  std::map<int32_t, std::vector<Cell>> columns;
  int32_t selected = -1;
};

class RecordingPage final : public IJoinPage {
 public:
  IServerList* getServerList() override { return &list; }
  IServerList* getPlayersTable() override { return &players; }
  IServerList* getRulesTable() override { return &rules; }
  bool showsDetails() override { return details; }
  ServerFilters getFilters() override { return filters; }
  void refresh() override { ++refreshes; }
  bool getServerToSelect(std::string& address, std::string& port) override {
    address = selectAddress;
    port = selectPort;
    return !selectAddress.empty();
  }
  void forgetServerToSelect() override { selectAddress.clear(), selectPort.clear(); }

  RecordingList list, players, rules;
  ServerFilters filters;
  bool details = false;
  int refreshes = 0;
  std::string selectAddress, selectPort;
};

class RecordingMenu final : public IMatchmakingMenu {
 public:
  int32_t getConnectionType() override { return connectionType; }
  bool isInternetBrowsing() override { return internetBrowsing; }
  IJoinPage* getInternetPage() override { return &internet; }
  IJoinPage* getLanPage() override { return &lan; }
  // The rows of the active list stand for the menu's count of servers.
  int32_t getServerCount() override {
    return internetBrowsing ? internet.list.getRowCount() : lan.list.getRowCount();
  }
  void refreshBrowsingStatus() override { ++statusRefreshes; }
  void setExpectedServerTotal(int32_t total) override { expectedTotal = total; }

  int32_t connectionType = CTLanT1;
  bool internetBrowsing = true;
  RecordingPage internet, lan;
  int statusRefreshes = 0;
  int32_t expectedTotal = -1;
};

class FakeSetup final : public IMatchmakingSetup {
 public:
  const ks::ServerSettings& getServerSettings() override { return settings; }
  std::string getModId() override { return modId; }
  std::string getActiveModName() override { return activeMod; }
  std::string getCurrentLevelName() override { return level; }
  std::string getLanguageName() override { return "English"; }
  bool hasDisplay() override { return display; }
  float getAverageFps() override { return fps; }
  int32_t getCpuSpeedMhz() override { return 2400; }
  std::string getServerInfoPicture(const std::string& mod) override { return "Mods/" + mod + "/serverInfo.dds"; }
  bool hasMod(const std::string& mod, const std::string& mapMod) override {
    auto known = [this](const std::string& m) {
      return m.empty() || m == "(NONE)" || std::find(installed.begin(), installed.end(), m) != installed.end();
    };
    return known(mod) || known(mapMod);
  }

  ks::ServerSettings settings;
  std::string modId = "Kestal";
  std::string activeMod = "Kestal";
  std::string level = "Gold_Coast";
  bool display = true;
  float fps = 60.0f;
  std::vector<std::string> installed{"Kestal"};
};

}  // namespace orka::matchmaking::test
