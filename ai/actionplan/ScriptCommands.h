#pragma once
// The leaves of a bot script: commands that hand their bots a table of
// behaviour weights favouring one behaviour. The behaviour command favours
// the behaviour it is named after; the move command favours "Move" and gives
// each bot a move order as well. The bots are Bot variables of the script: the
// bot a variable holds when the command runs is the one that acts, and a
// variable that holds none is skipped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/ScriptStatement.h"
#include "ai/actionplan/ScriptTypes.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class MoveOrder;
class BotScriptSystem;
class ScriptVariable;

class ScriptCommand : public ScriptStatement {
 public:
  // Weights of the settings' number of behaviours, all 1, the named
  // behaviour's entry at the weight.
  explicit ScriptCommand(const std::string& behaviourName);
  ScriptStatementKind getKind() const override { return SSKCommand; }
  bool isFull() const override { return false; }

  // The active bot through a new internal variable; the command message.
  const std::string& addActiveBot(BotScriptSystem& system);
  // The open script's Bot variable of that name; the command message.
  const std::string& addBotVariable(BotScriptSystem& system, const std::string& name);
  // Above 0 only.
  void setWeight(float weight);
  float getWeight() const { return m_weight; }
  size_t getBotCount() const { return m_bots.size(); }
  int32_t getBehaviourId() const { return m_behaviourId; }
  const std::vector<float>& getWeights() const { return m_weights; }

 protected:
  std::vector<ScriptVariable*> m_bots;
  std::vector<ScriptVariable*> m_targets;
  float m_weight = 100.0f;
  std::vector<float> m_weights;
  int32_t m_behaviourId = -1;

 private:
  const std::string& addBot(ScriptVariable& variable);
  // One text for all commands, apart from the system's message.
  static inline std::string s_message;
};

class ScriptBehaviourCommand final : public ScriptCommand {
 public:
  // The name with its exact letter case.
  explicit ScriptBehaviourCommand(const std::string& name);
  bool isReadyToClose() const override { return !m_bots.empty(); }
  int32_t getSubtype() const override { return m_commandType; }
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
  const std::string& getName() const { return m_name; }

 private:
  std::string m_name;
  int32_t m_commandType;
};

class ScriptMoveCommand final : public ScriptCommand {
 public:
  explicit ScriptMoveCommand(SCMoveType type) : ScriptCommand("MoveTo"), m_moveType(type) {}
  bool isReadyToClose() const override;
  bool isFull() const override { return m_moveType == SCMFollow && !m_bots.empty() && !m_targets.empty(); }
  int32_t getSubtype() const override { return SCTMove; }
  void execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) override;
  // Nothing for a name the open script lacks.
  void addWaypoint(BotScriptSystem& system, const std::string& name);
  void setMinDistance(float distance) { m_minDistance = distance; }
  // A MoveTo command with a direction walks its bots on along it past the
  // last waypoint, to face it there. Nothing for a name the open script lacks
  // or a variable that is not a Vec3.
  void setDirection(BotScriptSystem& system, const std::string& name);
  SCMoveType getMoveType() const { return m_moveType; }

 private:
  // The bots stop within this of a waypoint.
  float m_minDistance = 5.0f;
  SCMoveType m_moveType;
  std::vector<ScriptVariable*> m_waypoints;
  ScriptVariable* m_direction = nullptr;
};

// The order a move command hands a bot: air bots fly routes within d of each
// waypoint, across and in height; the others walk them over the map. A
// direction turns a ground MoveTo into the order to walk on along it.
std::unique_ptr<MoveOrder> makeScriptMoveOrder(SCMoveType type, bool air, float d, std::vector<tes2::Pos3> positions,
                                              int32_t target, const tes2::Vec3* direction = nullptr);

}  // namespace orka::ks::ai
