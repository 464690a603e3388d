#pragma once
// The scoreboard: one list per team with class or rank icon, name, score,
// kills, deaths, ping, player id and medals, the team totals, the rounds won
// and the server's name, address and map. The lists are rebuilt from the
// game's players every frame the board is shown. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "menus/PageManagers.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
}  // namespace orka::glyx

namespace orka::ks {

// One player as the board shows him.
struct ScoreboardPlayer {
  int32_t id = 0;
  std::string name;
  int32_t team = 0;
  int32_t score = 0, kills = 0, deaths = 0, ping = 0;
  // Computer-controlled.
  bool computer = false;
  // A human who is not in the game yet: left off the board.
  bool waiting = false;
  bool alive = false;
  // The kit his soldier carries (0 scout to 5 rocket pack, any other value no
  // class icon); 0 when he controls no soldier.
  int32_t kit = 0;
  bool carriesFlag = false;
  int32_t gold = 0, silver = 0, bronze = 0;
};

struct ScoreboardTeam {
  int32_t players = 0, score = 0, kills = 0, deaths = 0;
};

// The players ordered by score (higher first), the local player and the
// score manager's team records; index 1 the Axis, 2 the Allies.
struct ScoreboardState {
  std::vector<ScoreboardPlayer> players;
  int32_t localPlayerId = -1;
  std::array<ScoreboardTeam, 3> teams{};
};

// What the board reads of the running game.
class IScoreboardGame {
 public:
  virtual ~IScoreboardGame() = default;
  // False without a score manager or without a local player.
  virtual bool readScoreboard(ScoreboardState& state) = 0;
};

// The server line above the lists; false when the level list has no current
// level. The map is shown by the lexicon's text for the level's name key.
struct ScoreboardServerTexts {
  std::string serverName, mapName, serverAddress;
};

// Where the page reaches the rest of the program; an empty entry is looked up
// in the program's menu host and pages when it is needed.
struct ScoreboardPageLinks {
  IScoreboardGame* game = nullptr;
  // The debriefing page's round state (1 and above: the round is over).
  std::function<int32_t()> debriefingState;
  std::function<bool()> singlePlayer;
  std::function<bool(ScoreboardServerTexts&)> serverTexts;
  // The lexicon's text for a key (the key itself when it has none).
  std::function<std::string(const std::string& key)> lookupText;
};

class ScoreboardPage final : public menus::IScoreboardPage {
 public:
  static constexpr const char* c_path = "Scoreboard";
  // Rows of a team before the local player is brought onto the board, and rows in all.
  static constexpr int32_t c_rowsBeforeLocal = 22;
  static constexpr int32_t c_rows = 24;
  static constexpr int32_t c_columns = 13;

  explicit ScoreboardPage(const ScoreboardPageLinks& links = {});
  ~ScoreboardPage() override;

  void setLinks(const ScoreboardPageLinks& links) { m_links = links; }

  bool registerData() override;

  // ---- menus::IScoreboardPage ----
  void setState(int32_t state) override { m_visible = state != 0; }
  int32_t getState() override { return m_visible ? 1 : 0; }
  void setRoundsWon(int32_t allied, int32_t axis) override {
    m_alliedRoundWon = allied;
    m_axisRoundWon = axis;
  }
  bool wantsToDraw() override { return m_visible; }
  void draw() override { fill(); }

  // Rebuilds both lists, the totals and the server line.
  void fill();

  // ---- read back ----
  glyx::KsListBoxData* getAlliedList() const { return m_alliedList; }
  glyx::KsListBoxData* getAxisList() const { return m_axisList; }
  // Players, score, kills, deaths and ping of team 1 or 2.
  std::array<int32_t, 5> getTotals(int32_t team) const;

 private:
  struct Totals {
    int32_t players = 0, score = 0, kills = 0, deaths = 0, ping = 0;
  };
  void addRow(glyx::KsListBoxData& list, int32_t entry, const ScoreboardPlayer& player, const std::string& icon,
              bool local, bool singlePlayer);
  int32_t debriefingState() const;
  bool singlePlayer() const;
  bool serverTexts(ScoreboardServerTexts& texts) const;

  ScoreboardPageLinks m_links;
  bool m_visible = false;
  int32_t m_axisRoundWon = 0, m_alliedRoundWon = 0;
  Totals m_axis, m_allied;
  glyx::KsListBoxData* m_alliedList = nullptr;
  glyx::KsListBoxData* m_axisList = nullptr;
  std::string m_serverName, m_mapName, m_serverAddress;
  glyx::StringData* m_serverNameData = nullptr;
  glyx::StringData* m_mapNameData = nullptr;
  glyx::StringData* m_serverAddressData = nullptr;
};

}  // namespace orka::ks
