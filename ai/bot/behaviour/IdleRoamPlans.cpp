// The idle plans (controls at rest; an aircraft keeps circling where it is)
// and the roam plans (a ground vehicle drives to a remembered position, an
// aircraft flies at the chosen object until the bot knows it).
#include <memory>
#include <new>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/behaviour/MovementPlans.h"

namespace orka::ks::ai {

namespace {

// The running plan when this behaviour built it (a bot that needs a plan
// has freed its old one before any build).
BotScript* ownRunning(const Bot& bot, int32_t behaviourId) {
  const auto* root = dynamic_cast<const BAPStatement*>(bot.getBotScript());
  return root && root->getCreator() == behaviourId ? bot.getBotScript() : nullptr;
}

// Resets the controls on every pass, for as long as the plan runs.
BotScript* restingPlan(BehaviourGenerator& generator) {
  const int32_t id = generator.getBehaviourId();
  auto* reset = checkAllocation(new (std::nothrow) BAPAResetControls(true, true, true, id));
  auto* loop = checkAllocation(new (std::nothrow) BAPFlowCWhile(condition<BAPConTrue>().release(), reset, id));
  if (!loop) {
    BotScript::destroy(nullptr, reset);
    return nullptr;
  }
  loop->take(&generator);
  return loop;
}

}  // namespace

// --- Idle ---

BotScript* BBPIdle2d::buildPlan(Bot& bot) {
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  if (BotScript* running = ownRunning(bot, getBehaviourId())) return running;
  // A running plan of another behaviour is left to the bot, which frees it
  // when this one is installed.
  if (bot.getBotScript())
    bot.clearPlanSupport();
  else
    dropHandedPlan(bot, *this);
  return restingPlan(*this);
}

BotScript* BBPIdleInfantery::buildPlan(Bot& bot) {
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  if (BotScript* running = ownRunning(bot, getBehaviourId())) return running;
  dropHandedPlan(bot, *this);
  return restingPlan(*this);
}

BBPIdle3d::BBPIdle3d(int32_t behaviourId) : IdleGenerator(behaviourId), m_hold(behaviourBotCount(), c_initialHold) {}

void BBPIdle3d::setHoldValue(float value, int32_t botIndex) {
  if (float* hold = m_hold.at(botIndex)) *hold = value;
  setReady(botIndex);
}

float BBPIdle3d::getHoldValue(int32_t botIndex) const {
  const float* hold = m_hold.at(botIndex);
  return hold ? *hold : c_initialHold;
}

BotScript* BBPIdle3d::buildPlan(Bot& bot) {
  const int32_t id = getBehaviourId();
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  const auto* kept = dynamic_cast<const BAPInfoWrapper*>(ownRunning(bot, id));
  if (kept && kept->getInfoKind() == BAPInfoWrapperPointKind) return bot.getBotScript();
  dropHandedPlan(bot, *this);

  const AIObjectInformation* own = resolveAIObject(bot.getEquipment());
  const tes2::Vec3 here = own ? own->getPosition() : tes2::Vec3();
  auto* serial = checkAllocation(new (std::nothrow) BAPFlowCSerial(id));
  if (!serial) return nullptr;
  serial->addStatement(checkAllocation(new (std::nothrow) BAPAResetControls(false, true, true, id)));
  // A moving or flying object keeps flying around where it is.
  const auto* movement = own ? mobilePartOf(own->getPart(2)) : nullptr;
  const float speed = movement ? movement->getSpeed() : 0.0f;
  if (speed > 0.1f || (own && own->hasType(ITAir))) {
    const DriveValues values = driveValuesOf(bot);
    serial->addStatement(checkAllocation(new (std::nothrow) BAPAMoveTo3d(
        &bot, here, nullptr, values.speed, values.speed, condition<BAPConFalse>(), uint32_t(values.driveMask),
        uint32_t(values.driveMask >> 32), getHoldValue(bot.getIndex()), id)));
  }
  auto* root = checkAllocation(new (std::nothrow) BAPInfoWrapperPoint(here, serial, id));
  if (!root) {
    BotScript::destroy(nullptr, serial);
    return nullptr;
  }
  root->take(this);
  return root;
}

// --- Roam ---

RoamGenerator::RoamGenerator(int32_t behaviourId)
    : BehaviourGenerator(behaviourId), m_positions(behaviourBotCount(), tes2::Vec3()) {}

void BBPRoam2d::setRoamPosition(int32_t botIndex, const tes2::Vec3& position) {
  setReady(botIndex);
  if (tes2::Vec3* cell = m_positions.at(botIndex)) *cell = position;
}

BotScript* BBPRoam2d::buildPlan(Bot& bot) {
  // Never kept: every request builds afresh.
  dropHandedPlan(bot, *this);
  const tes2::Vec3* position = getRoamPosition(bot.getIndex());
  if (!isReady(bot.getIndex()) || !position) return nullptr;
  const DriveValues values = driveValuesOf(bot);
  auto* move = checkAllocation(new (std::nothrow) BAPAMoveToFinding(
      &bot, *position, values.speed, values.speed, condition<BAPConPosition>(*position, values.tolerance),
      uint32_t(values.driveMask), uint32_t(values.driveMask >> 32), getBehaviourId(), true, 0.0f));
  if (move) move->take(this);
  return move;
}

BBPRoam3d::BBPRoam3d(int32_t behaviourId) : RoamGenerator(behaviourId), m_targets(behaviourBotCount(), -1) {}

void BBPRoam3d::setRoamTarget(AIObjectHandle target, int32_t botIndex) {
  if (AIObjectHandle* cell = m_targets.at(botIndex)) *cell = target;
  setReady(botIndex);
}

AIObjectHandle BBPRoam3d::getRoamTarget(int32_t botIndex) const {
  const AIObjectHandle* cell = m_targets.at(botIndex);
  return cell ? *cell : c_noAIObjectHandle;
}

BotScript* BBPRoam3d::buildPlan(Bot& bot) {
  const int32_t id = getBehaviourId();
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  const AIObjectHandle handle = getRoamTarget(bot.getIndex());
  const auto* kept = dynamic_cast<const BAPInfoWrapperLocation*>(ownRunning(bot, id));
  if (kept && kept->isObject && kept->object == handle) return bot.getBotScript();
  dropHandedPlan(bot, *this);
  const AIObjectInformation* target = resolveAIObject(handle);
  if (!target) return nullptr;
  const AIObjectAdapter* adapter = target->getAIObject();
  const uint32_t flags = adapter ? adapter->getWorldObjectFlags() : 0u;
  const bool near = bot.getBotRadius() + float((flags >> 2) & 1u) == 0.0f;
  const float approach = near || !adapter ? 0.0f : 2.0f * adapter->getRadius();
  const DriveValues values = driveValuesOf(bot);
  auto* move = checkAllocation(new (std::nothrow) BAPAMoveTo3dObject(
      &bot, handle, approach, values.speed, 0.5f * values.speed, 50.0f, condition<BAPConObjectVisible>(handle),
      uint32_t(values.driveMask), uint32_t(values.driveMask >> 32), id));
  if (!move) return nullptr;
  auto* root = checkAllocation(new (std::nothrow) BAPInfoWrapperLocation(handle, move, id));
  if (!root) {
    BotScript::destroy(nullptr, move);
    return nullptr;
  }
  root->take(this);
  return root;
}

}  // namespace orka::ks::ai
