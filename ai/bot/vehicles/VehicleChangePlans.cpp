// The plans of the change generators: walk or drive to the target and enter
// it, press the input of another position, get out of a landing craft, wait
// while the strategic AI switches the bot, and bail out.
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/vehicles/VehicleChangeKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace {

constexpr int32_t c_use = tes2::io::c_PIUse;
// Within this the bot on foot uses the vehicle without walking first.
constexpr float c_enterReach = 12.375f;
constexpr float c_walkBeyondSquared = 156.25f;  // 12.5 m

template <class T, class... Args>
T* make(Args&&... args) {
  return checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...));
}

template <class T, class... Args>
std::unique_ptr<BAPCondition> condition(Args&&... args) {
  return std::unique_ptr<BAPCondition>(make<T>(std::forward<Args>(args)...));
}

template <class Compound>
std::unique_ptr<BAPCondition> combine(std::unique_ptr<BAPCondition> first, std::unique_ptr<BAPCondition> second) {
  Compound* compound = make<Compound>();
  if (!compound) return nullptr;
  compound->addCondition(first.release());
  compound->addCondition(second.release());
  return std::unique_ptr<BAPCondition>(compound);
}

uint32_t maskLow(int32_t input) { return input >= 0 && input < 32 ? 1u << input : 0u; }
uint32_t maskHigh(int32_t input) { return input >= 32 && input < 64 ? 1u << (input - 32) : 0u; }

BAPStatement* trigger(int32_t input, std::unique_ptr<BAPCondition> press, std::unique_ptr<BAPCondition> stop,
                      int32_t id) {
  return make<BAPATrigger>(input, std::move(press), std::move(stop), maskLow(input), maskHigh(input), id);
}

// Ends the approach when someone takes the target.
std::unique_ptr<BAPCondition> taken(AIObjectHandle target) {
  return combine<BAPConOr>(condition<BAPConObjectOccupied>(target), condition<BAPConObjectEnemyOccupied>(target));
}

BAPStatement* serial(std::initializer_list<BAPStatement*> statements, int32_t id) {
  BAPFlowCSerial* flow = make<BAPFlowCSerial>(id);
  for (BAPStatement* statement : statements) {
    if (flow)
      flow->addStatement(statement);
    else
      BehaviourGenerator::deleteStatement(statement);
  }
  return flow;
}

BAPStatement* parallel(std::initializer_list<BAPStatement*> statements, int32_t id, bool allMustFinish = true) {
  BAPFlowCParallel* flow = make<BAPFlowCParallel>(id, allMustFinish);
  for (BAPStatement* statement : statements) {
    if (flow)
      flow->addStatement(statement);
    else
      BehaviourGenerator::deleteStatement(statement);
  }
  return flow;
}

// The point 12 m behind the target on the ground, moved to the first free
// position on the line to it.
tes2::Vec3 behindPoint(IChangeWorld& world, const ChangeObject& target, int32_t searchType) {
  tes2::Vec3 forward = target.forward();
  forward.y = 0.0f;
  const float length = std::sqrt(tes2::dot(forward, forward));
  tes2::Vec3 point = target.position;
  if (length > 0.0f) point = point - forward * (12.0f / length);
  tes2::Vec3 free;
  if (world.findFreePositionOnLine(searchType, point, target.position, free)) point = free;
  point.y = 0.0f;
  return point;
}

}  // namespace

// --- The generators' shared layout ---

ChangeGenerator::ChangeGenerator(int32_t behaviourId)
    : BehaviourGenerator(behaviourId),
      m_targets(getBotCount(), c_noAIObjectHandle),
      m_approach(getBotCount(), 0) {}

void ChangeGenerator::setChangeTarget(AIObjectHandle target, bool approach, const Bot& bot) {
  const int32_t index = bot.getIndex();
  setReady(index);
  if (uint8_t* flag = m_approach.at(index)) *flag = approach ? 1 : 0;
  if (AIObjectHandle* slot = m_targets.at(index)) *slot = target;
}

AIObjectHandle ChangeGenerator::getChangeTarget(int32_t botIndex) const {
  const AIObjectHandle* slot = m_targets.at(botIndex);
  return slot ? *slot : c_noAIObjectHandle;
}

bool ChangeGenerator::getApproach(int32_t botIndex) const {
  const uint8_t* flag = m_approach.at(botIndex);
  return flag && *flag;
}

bool ChangeGenerator::beginChange(Bot& bot, bool resetControls, BotScript*& running) {
  running = nullptr;
  BotScript* current = bot.getBotScript();
  const auto* root = dynamic_cast<const BAPInfoWrapperIndex*>(current);
  if (root && isReady(bot.getIndex()) && root->getCreator() == getBehaviourId() &&
      root->index == int32_t(getChangeTarget(bot.getIndex()))) {
    running = current;
    return false;
  }
  if (resetControls) bot.resetControls(true, true, true);
  bool build = false;
  beginBuild(bot, false, build);
  ChangeObject own;
  return build && world().describe(world().controlledObject(bot), bot.getSide(), own);
}

int32_t ChangeGenerator::entryInputOf(AIObjectHandle target, int32_t side) {
  ChangeObject t;
  return world().describe(target, side, t) ? t.entryInput : c_use;
}

BotScript* ChangeGenerator::wrapChange(AIObjectHandle target, BAPStatement* inner) {
  const int32_t id = getBehaviourId();
  BAPStatement* body = parallel({make<BAPICChangeVehicle>(target), inner}, id);
  auto* root = make<BAPInfoWrapperIndex>(int32_t(target), body, id);
  if (!root) {
    deleteStatement(body);
    return nullptr;
  }
  return finishBuild(root);
}

BAPStatement* ChangeGenerator::pressOnce(int32_t input) {
  return trigger(input, condition<BAPConTrue>(), condition<BAPConFalse>(), getBehaviourId());
}

// --- Changing to anything in reach ---

BotScript* BBPChange::buildPlan(Bot& bot) {
  BotScript* running = nullptr;
  if (!beginChange(bot, true, running)) return running;
  IChangeWorld& w = world();
  const int32_t index = bot.getIndex();
  const int32_t id = getBehaviourId();
  const int32_t side = bot.getSide();
  const AIObjectHandle target = getChangeTarget(index);
  ChangeObject v;
  ChangeObject t;
  if (!w.describe(w.controlledObject(bot), side, v) || !w.describe(target, side, t)) return nullptr;
  const uint32_t low = uint32_t(v.driveMask);
  const uint32_t high = uint32_t(v.driveMask >> 32);
  const float speed = v.maxSpeed;
  const tes2::Vec3 gap = t.position - v.position;
  const float distanceSquared = tes2::dot(gap, gap);

  BAPStatement* inner = nullptr;
  if (v.has(ITSoldier)) {
    BAPStatement* move = nullptr;
    if (t.noPathfinding) {
      move = make<BAPAMoveToFinding>(&bot, behindPoint(w, t, v.vehicleNumber), speed, 0.75f * speed, taken(target),
                                     low, high, id, true, 0.5f);
    } else if (distanceSquared > c_walkBeyondSquared) {
      move = make<BAPAMoveToObjectFinding>(&bot, target, 6.25f, speed, 0.5f * speed, taken(target), low, high, id,
                                           false, condition<BAPConObjectMoved>(target, 5.0f), 6.25f);
    }
    std::unique_ptr<BAPCondition> start = condition<BAPConObjectDistance>(target, c_enterReach, false, false);
    if (t.noPathfinding) start = combine<BAPConAnd>(std::move(start), condition<BAPConObjectBehind>(target, -0.8f, false));
    BAPStatement* enter = trigger(c_use, std::move(start), condition<BAPConObjectOccupied>(target), id);
    BAPStatement* approach = move ? parallel({move, enter}, id, false) : parallel({enter}, id, false);
    inner = serial({approach, make<BAPAUpdateVehicle>(id)}, id);
  } else if (getApproach(index)) {
    inner = pressOnce(t.entryInput);
  } else if (v.movable) {
    // Closing 5 m on the target ends the move.
    const float reach = std::sqrt(distanceSquared) - 5.0f;
    auto closer = [&] { return condition<BAPConPosition>(tes2::Vec2{t.position.x, t.position.z}, reach); };
    BAPStatement* move = nullptr;
    if (t.noPathfinding && !v.has(ITAir)) {
      move = make<BAPAMoveToFinding>(&bot, behindPoint(w, t, v.vehicleNumber), speed, 0.75f * speed,
                                     combine<BAPConAnd>(closer(), condition<BAPConObjectBehind>(target, -0.95f, false)),
                                     low, high, id, true, 0.0f);
    } else if (t.noPathfinding) {
      move = make<BAPAMoveTo3d>(&bot, t.position, nullptr, speed, 0.75f * speed, closer(), low, high, 25.0f, id);
    } else if (v.has(ITAir)) {
      move = make<BAPAMoveTo3dObject>(&bot, target, 0.5f, speed, 0.5f * speed, 25.0f, closer(), low, high, id);
    } else {
      move = make<BAPAMoveToObjectFinding>(&bot, target, 0.0f, speed, 0.5f * speed, closer(), low, high, id, false,
                                           condition<BAPConObjectMoved>(target, 10.0f), 0.0f);
    }
    // The plan holds while the bot gets in, whatever else wins meanwhile.
    inner = serial({move, make<BAPICTurnLock>(true),
                    trigger(c_use, condition<BAPConTrue>(), condition<BAPConObjectEnemyOccupied>(target), id),
                    make<BAPAUpdateVehicle>(id), make<BAPICTurnLock>(false)},
                   id);
  } else {
    inner = pressOnce(c_use);
  }
  return wrapChange(target, inner);
}

// --- Leaving a landing craft ---

BotScript* BBPChangeLandingCraft::buildPlan(Bot& bot) {
  BotScript* running = nullptr;
  if (!beginChange(bot, false, running)) return running;
  // A target gone since still gets its plan: the press then does nothing.
  const AIObjectHandle target = getChangeTarget(bot.getIndex());
  return wrapChange(target, pressOnce(getApproach(bot.getIndex()) ? entryInputOf(target, bot.getSide()) : c_use));
}

// --- Switching within the vehicle ---

BotScript* BBPChangeTeleport::buildPlan(Bot& bot) {
  BotScript* running = nullptr;
  if (!beginChange(bot, false, running)) return running;
  const AIObjectHandle target = getChangeTarget(bot.getIndex());
  bot.setVehicleToChangeTo(target);
  if (getApproach(bot.getIndex())) return wrapChange(target, pressOnce(entryInputOf(target, bot.getSide())));
  world().appendBot(bot);
  return wrapChange(target, make<BAPFlowCWait>(make<BAPConTime>(2.0f, false, false), getBehaviourId()));
}

// --- Bailing out ---

BotScript* BBPBailOut::buildPlan(Bot& bot) {
  bool build = false;
  if (BotScript* running = beginBuild(bot, true, build)) return running;
  if (!build) return nullptr;
  bot.resetControls(true, true, true);
  const int32_t id = getBehaviourId();
  BAPStatement* root = serial({trigger(c_use, condition<BAPConTrue>(), condition<BAPConFalse>(), id),
                               make<BAPAUpdateVehicle>(id)},
                              id);
  return finishBuild(root);
}

}  // namespace orka::ks::ai
