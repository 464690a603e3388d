#pragma once
// What objectives ask of parts of the game that arrive with their own code:
// the score manager, the HUD message list, the AI's strategic areas and the
// application's attacker ticket setting. Until those land (and in tests) the
// globals stay null and objectives go without them.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}

namespace orka::ks {

// Score types of the score manager that objectives hand out.
constexpr int32_t c_scoreObjective = 8;
constexpr int32_t c_scoreObjectiveTeamKill = 9;
// The victory type of a round ended by an objective.
constexpr int32_t c_victoryObjective = 3;

class IScoreManager {
 public:
  virtual void setWinningTeam(int32_t team) = 0;
  virtual void setVictoryType(int32_t type) = 0;
  virtual void addScore(tes2::world::IPlayer* player, int32_t scoreType) = 0;

 protected:
  ~IScoreManager() = default;
};
extern tes2::Hook<IScoreManager*> g_scoreManager;

// The HUD's message list; a message carries the team it is shown for.
class IHudMessageList {
 public:
  virtual void addMessage(int32_t team, const std::string& text) = 0;
  // A completed objective's line (text, for team 1 or 2): by default that
  // text; the HUD's message page words the line from the objective itself.
  virtual void objectiveCompleted(tes2::world::IObject& /*objective*/, int32_t team, const std::string& text) {
    addMessage(team, text);
  }

 protected:
  ~IHudMessageList() = default;
};
extern tes2::Hook<IHudMessageList*> g_hudMessages;

// The AI's strategic areas; null until the AI has started.
class IStrategicAreaManager {
 public:
  // Both do nothing for a template name that no relation names.
  virtual void registerObject(const std::string& templateName) = 0;
  virtual void unregisterObject(const std::string& templateName) = 0;

 protected:
  ~IStrategicAreaManager() = default;
};
extern tes2::Hook<IStrategicAreaManager*> g_strategicAreaManager;

// The server's objectiveAttackerTicketsMod, a percentage.
extern int32_t g_objectiveAttackerTicketsMod;

}  // namespace orka::ks
