// The ground vehicles' plan to the move order's target: a path-searching move
// to the order's position, wrapped in a root that records the target. A
// running plan is kept while the order has not changed, while it is held, and
// when the new target lies farther than 4 x the speed from the recorded one.
// The generator never frees the plan it is handed: a plan it replaces goes
// back to the part, from which the bot takes and frees it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectInformation.h"
#include "ai/bot/AITemplates.h"
#include "ai/bot/BehaviourGenerators.h"
#include "ai/bot/Bot.h"
#include "ai/bot/BotOrders.h"
#include "ai/bot/CheckAllocation.h"

namespace orka::ks::ai {

namespace {

// What every build reads of the bot's vehicle: the arrival tolerance (4 x its
// radius), the Mobile plug-in's top speed and the ControlInfo's drive mask.
struct DriveValues {
  float tolerance = 0.0f;
  float speed = 0.0f;
  uint64_t driveMask = 0;
};

DriveValues driveValuesOf(Bot& bot) {
  DriveValues values;
  values.tolerance = 4.0f * bot.getBotRadius();
  const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
  const AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  const AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  if (!aiTemplate) return values;
  if (const auto* mobile = dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile)))
    values.speed = mobile->maxSpeed;
  if (const auto* control =
          dynamic_cast<const AIControlInfoPlugInBase*>(aiTemplate->getPlugIn(AITemplate::c_controlInfo)))
    values.driveMask = control->driveControls();
  return values;
}

template <class T, class... Args>
std::unique_ptr<BAPCondition> condition(Args&&... args) {
  return std::unique_ptr<BAPCondition>(checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...)));
}

// The root the running plan was built under by this behaviour, or null.
const BAPInfoWrapperValue* ownRoot(const Bot& bot, BotScript* plan, int32_t behaviourId) {
  const auto* root = dynamic_cast<const BAPInfoWrapperValue*>(plan);
  return root && bot.hasScript() && root->getCreator() == behaviourId ? root : nullptr;
}

}  // namespace

BotScript* BBPGotoWaypoint2d::buildPlan(Bot& bot) {
  BotScript* current = bot.getBotScript();
  MoveOrder* order = bot.getOrder();
  if (!isReady(bot.getIndex()) || !order) return nullptr;
  const int32_t id = getBehaviourId();
  const int32_t kind = order->getKind();
  const DriveValues values = driveValuesOf(bot);
  const BAPInfoWrapperValue* running = ownRoot(bot, current, id);
  if (running) {
    if (!order->isUpdated() || order->isBlocked()) return current;
    order->clearUpdated();
    if (kind != MoveOrder::AreaPath && kind != MoveOrder::Patrol3d) return nullptr;
    tes2::Pos3 target;
    if (!order->getTarget(target)) return nullptr;
    if (std::hypot(target.x - running->position.x, target.z - running->position.z) > 4.0f * values.speed)
      return current;
  } else if (order->isBlocked()) {
    return nullptr;
  }

  tes2::Pos3 p;
  if (!order->getTarget(p)) return nullptr;
  const float range = order->getRange();
  const tes2::Vec2 flat{p.x, p.z};
  std::unique_ptr<BAPCondition> end;
  float tolerance = 0.0f;
  if (kind == MoveOrder::AreaPath) {
    // A fresh build asks for the target twice and needs both answers.
    tes2::Pos3 again;
    if (!running && !order->getTarget(again)) return nullptr;
    end = running ? condition<BAPConFalse>() : condition<BAPConPosition>(flat, 1.0f);
    tolerance = 0.5f * range;
  } else if (kind == MoveOrder::Patrol3d) {
    end = condition<BAPConPosition>(flat, std::max(range, running ? 50.0f : values.tolerance));
    tolerance = range;
  } else {
    // Following an object and the other kinds are not driven by this generator.
    return nullptr;
  }
  auto* move = checkAllocation(new (std::nothrow) BAPAMoveToFinding(
      &bot, p, values.speed, values.speed, std::move(end), uint32_t(values.driveMask),
      uint32_t(values.driveMask >> 32), id, false, tolerance));
  auto* root = checkAllocation(new (std::nothrow) BAPInfoWrapperValue(p, move, id));
  if (!root) {
    BotScript::destroy(nullptr, move);
    return nullptr;
  }
  root->take(this);
  return root;
}

}  // namespace orka::ks::ai
