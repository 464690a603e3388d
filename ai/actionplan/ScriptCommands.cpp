#include "ai/actionplan/ScriptCommands.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "ai/actionplan/Script.h"
#include "ai/actionplan/ScriptVariables.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/BehaviourIds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IAISettings.h"

namespace orka::ks::ai {

namespace {

int32_t behaviourCount() {
  IAISettings* settings = IAISettings::instance();
  return settings ? std::max(settings->getNBehaviours(), 0) : 0;
}

// N entries of rest, the id's entry at favoured.
std::vector<float> weightTable(int32_t id, float rest, float favoured) {
  std::vector<float> weights(size_t(behaviourCount()), rest);
  if (id >= 0 && size_t(id) < weights.size()) weights[size_t(id)] = favoured;
  return weights;
}

ScriptBehaviourWeights record(const std::vector<float>& weights, int32_t id) {
  return ScriptBehaviourWeights{weights.data(), uint32_t(weights.size()), uint8_t(id & 0xFF)};
}

Bot* botOf(ScriptVariable* variable) { return static_cast<ScriptBot*>(variable)->value; }

// A target's 32-bit value: an object handle or a number.
int32_t targetValue(const ScriptVariable* target) {
  switch (target->getType()) {
    case SVTInfo:
      return int32_t(static_cast<const ScriptInfo*>(target)->value);
    case SVTInt:
      return static_cast<const ScriptInt*>(target)->value;
    default:
      return -1;
  }
}

int32_t commandType(const std::string& name) {
  static const char* const c_names[] = {"Avoid",        "Change", "Fire",  "Idle",
                                        "MedicSupport", nullptr,  "Scout", "TakeCover"};
  for (int32_t i = 0; i < int32_t(std::size(c_names)); ++i)
    if (c_names[i] && name == c_names[i]) return i;
  return SCTUnknown;
}

}  // namespace

std::unique_ptr<MoveOrder> makeScriptMoveOrder(SCMoveType type, bool air, float d, std::vector<tes2::Pos3> positions,
                                              int32_t target, const tes2::Vec3* direction) {
  // Aircraft take the command's distance as their height band too; the
  // third value is the orders' own and read by nothing.
  constexpr float c_airValue = 50.0f;
  switch (type) {
    case SCMFollow:
      if (air) return std::make_unique<FollowOrder>(AIObjectHandle(target), d, d, c_airValue);
      return std::make_unique<FollowObjectOrder>(AIObjectHandle(target), d);
    case SCMMoveTo:
      if (air) return std::make_unique<WaypointOrder>(d, d, c_airValue, 1, std::move(positions));
      if (direction) return std::make_unique<DirectionOrder>(d, std::move(positions), *direction);
      return std::make_unique<AreaPathOrder>(d, 1, std::move(positions), -1);
    case SCMPatrol:
      if (air) return std::make_unique<PatrolOrder>(d, d, c_airValue, 1, std::move(positions));
      return std::make_unique<PatrolOrder3d>(d, 1, std::move(positions));
    default:
      return nullptr;
  }
}

ScriptCommand::ScriptCommand(const std::string& behaviourName) : m_behaviourId(behaviourIdOf(behaviourName)) {
  m_weights = weightTable(m_behaviourId, 1.0f, m_weight);
}

void ScriptCommand::setWeight(float weight) {
  if (!(weight > 0.0f)) return;
  m_weight = weight;
  if (m_behaviourId >= 0 && size_t(m_behaviourId) < m_weights.size()) m_weights[size_t(m_behaviourId)] = weight;
}

// --- Behaviour command ---

ScriptBehaviourCommand::ScriptBehaviourCommand(const std::string& name)
    : ScriptCommand(name), m_name(name), m_commandType(commandType(name)) {}

void ScriptBehaviourCommand::execute(bool& pop, bool& stop, bool& ok, float, int32_t& childIndex,
                                     std::string& message) {
  childIndex = -1;
  pop = true;
  stop = true;
  ok = !m_bots.empty();
  if (!ok) {
    message = "ERROR: " + m_name + " command has no bots.";
    return;
  }
  std::vector<int32_t> targets;
  for (ScriptVariable* target : m_targets) targets.push_back(targetValue(target));
  const ScriptBehaviourWeights weights = record(m_weights, m_behaviourId);
  for (ScriptVariable* variable : m_bots) {
    Bot* bot = botOf(variable);
    if (!bot) continue;
    if (m_targets.empty())
      bot->setScriptWeights(weights);
    else
      bot->setScriptWeightsAndTargets(weights, targets);
  }
}

// --- Move command ---

bool ScriptMoveCommand::isReadyToClose() const {
  if (m_bots.empty()) return false;
  switch (m_moveType) {
    case SCMFollow:
      return !m_targets.empty();
    case SCMMoveTo:
      return !m_waypoints.empty();
    case SCMPatrol:
      return m_waypoints.size() >= 2;
    default:
      return false;
  }
}

void ScriptMoveCommand::execute(bool& pop, bool& stop, bool& ok, float, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  pop = true;
  stop = true;
  ok = isReadyToClose();
  if (!ok) {
    message = "ERROR: Move command is not closed.";
    return;
  }
  // The bots keep what they are handed until the next execution.
  const int32_t moveId = behaviourIdOf("Move");
  m_weights = weightTable(moveId, 1.0f / m_weight, m_weight);
  const ScriptBehaviourWeights weights = record(m_weights, moveId);
  std::vector<tes2::Pos3> positions;
  for (ScriptVariable* waypoint : m_waypoints) positions.push_back(static_cast<ScriptVec3*>(waypoint)->value);
  const int32_t target = m_targets.empty() ? -1 : targetValue(m_targets.front());
  for (ScriptVariable* variable : m_bots) {
    Bot* bot = botOf(variable);
    if (!bot) continue;
    const AIObjectInformation* object = resolveAIObject(bot->getObjectHandle());
    const bool air = object && object->hasType(ITAir);
    const tes2::Vec3* direction = m_direction ? &static_cast<ScriptVec3*>(m_direction)->value : nullptr;
    bot->takeScriptMoveOrder(makeScriptMoveOrder(m_moveType, air, m_minDistance, positions, target, direction));
    if (bot->setScriptWeights(weights)) bot->tieScriptWeightsToMoveOrder();
  }
}

}  // namespace orka::ks::ai
