// The plans to the move order's target, one generator per vehicle kind. Each
// tree is a path-searching (or straight, or flying) move to the order's
// target, wrapped in a root that records the target. A running plan of the
// behaviour may be kept: each vehicle kind has its own rule for when.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPMoveToDirection.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/behaviour/MovementPlans.h"

namespace orka::ks::ai {

namespace {

constexpr float c_lookAheadAngle = 5.0f * 3.14159265f / 180.0f;
constexpr int32_t c_standPose = 1;
constexpr int32_t c_throttleInput = 1;
constexpr uint32_t c_throttleMask = 2;

// The search ends a path anywhere in its octagon round the goal's cell, up to
// 1.08 times the radius asked for away, while a patrol's post is reached
// within the order's range: asked for the range itself, a sentry's path ended
// 5.3 from his post (range 5) and he stood there for good. Half the range, as
// an area path asks, leads into it, where the move's end condition ends it.
float patrolPathTolerance(float range) { return 0.5f * range; }

// The running plan this behaviour built. A bot that needs a plan has freed
// its old one before any build, so a handed plan is a running one.
const BAPInfoWrapperValue* ownRoot(const Bot& bot, int32_t behaviourId) {
  const auto* root = dynamic_cast<const BAPInfoWrapperValue*>(bot.getBotScript());
  return root && root->getCreator() == behaviourId ? root : nullptr;
}

float flatDistance(const tes2::Vec3& a, const tes2::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// What a build puts together for one bot.
class GotoBuild {
 public:
  GotoBuild(Bot& bot, BehaviourGenerator& generator)
      : m_bot(bot), m_generator(generator), m_id(generator.getBehaviourId()), m_values(driveValuesOf(bot)) {}

  const DriveValues& values() const { return m_values; }

  // The plan the generator was handed goes, with the bot's owned statements.
  void dropPlan() { dropHandedPlan(m_bot, m_generator); }

  BAPStatement* finding(const tes2::Vec3& p, std::unique_ptr<BAPCondition> end, float tolerance) {
    return checkAllocation(new (std::nothrow) BAPAMoveToFinding(&m_bot, p, m_values.speed, m_values.speed,
                                                                std::move(end), maskLow(), maskHigh(), m_id, false,
                                                                tolerance));
  }
  BAPStatement* findingObject(AIObjectHandle target, float approach, float tolerance) {
    return checkAllocation(new (std::nothrow) BAPAMoveToObjectFinding(
        &m_bot, target, approach, m_values.speed, m_values.speed, condition<BAPConFalse>(), maskLow(), maskHigh(),
        m_id, false, condition<BAPConObjectMoved>(target, tolerance), 0.0f));
  }
  BAPStatement* direct(const tes2::Vec3& p) {
    return checkAllocation(new (std::nothrow) BAPAMoveToDirect(nullptr, p, m_values.speed, m_values.speed,
                                                               condition<BAPConFalse>(), maskLow(), maskHigh(), m_id,
                                                               false));
  }
  // The route's points on the map plane, then on along the direction. A
  // soldier and a boat go on until the plan changes (the soldier stands facing
  // the direction, the boat holds the line); a tank, which the tank's entry
  // drives on at full speed along a bare direction, ends its move at the leg's
  // end, within its arrival tolerance, facing the direction.
  BAPStatement* alongDirection(const DirectionOrder& order, bool endsAtLeg) {
    std::vector<tes2::Pos3> points;
    order.waypointPositions(points);
    std::vector<tes2::Vec2> route;
    for (const tes2::Pos3& point : points) route.push_back({point.x, point.z});
    std::unique_ptr<BAPCondition> stop = condition<BAPConFalse>();
    if (endsAtLeg && !route.empty())
      stop = condition<BAPConPosition>(BAPAMoveToDirection::legEnd(route.back(), order.getDirection()),
                                       m_values.tolerance);
    return checkAllocation(new (std::nothrow) BAPAMoveToDirection(std::move(route), order.getDirection(),
                                                                  std::move(stop), maskLow(), maskHigh(), m_id));
  }
  BAPStatement* lookAhead() {
    auto* look = checkAllocation(new (std::nothrow) BAPALookAhead(
        &m_bot, c_lookAheadAngle, condition<BAPConFalse>(), uint32_t(m_values.lookMask),
        uint32_t(m_values.lookMask >> 32), m_id));
    return look;
  }
  // The move, side by side with a look ahead when the vehicle looks separately.
  BAPStatement* withLook(BAPStatement* move) {
    if (!m_values.lookSeparately) return move;
    return list<BAPFlowCParallel>({move, lookAhead()}, false);
  }
  template <class Flow, class... Extra>
  BAPStatement* list(std::initializer_list<BAPStatement*> children, Extra... extra) {
    auto* flow = checkAllocation(new (std::nothrow) Flow(m_id, extra...));
    for (BAPStatement* child : children) {
      if (flow)
        flow->addStatement(child);
      else
        BotScript::destroy(nullptr, child);
    }
    return flow;
  }
  BAPStatement* pose() {
    return checkAllocation(new (std::nothrow) BAPASoldierPose(c_standPose, condition<BAPConTrue>(), m_id));
  }
  BAPStatement* resetControls() {
    return checkAllocation(new (std::nothrow) BAPAResetControls(true, true, true, m_id));
  }
  BAPStatement* throttle() {
    return checkAllocation(new (std::nothrow) BAPATriggerContinously(c_throttleInput, condition<BAPConTrue>(),
                                                                      condition<BAPConFalse>(),
                                                                      condition<BAPConFalse>(), c_throttleMask, 0u,
                                                                      m_id));
  }
  BAPStatement* loop(BAPStatement* body) {
    auto* loop = checkAllocation(new (std::nothrow) BAPFlowCWhile(condition<BAPConTrue>().release(), body, m_id));
    if (!loop) BotScript::destroy(nullptr, body);
    return loop;
  }
  // The root that records the target; null (and the tree freed) without a
  // tree or when the root cannot be had.
  BotScript* root(const tes2::Vec3& p, BAPStatement* tree) {
    if (!tree) return nullptr;
    auto* root = checkAllocation(new (std::nothrow) BAPInfoWrapperValue(p, tree, m_id));
    if (!root) {
      BotScript::destroy(nullptr, tree);
      return nullptr;
    }
    return owned(root);
  }
  BotScript* owned(BAPStatement* plan) {
    if (plan) plan->take(&m_generator);
    return plan;
  }

  uint32_t maskLow() const { return uint32_t(m_values.driveMask); }
  uint32_t maskHigh() const { return uint32_t(m_values.driveMask >> 32); }
  float speed() const { return m_values.speed; }
  int32_t id() const { return m_id; }
  Bot& bot() { return m_bot; }

 private:
  Bot& m_bot;
  BehaviourGenerator& m_generator;
  int32_t m_id;
  DriveValues m_values;
};

// The object a kind-0 or kind-5 order follows; none for the other kinds.
AIObjectHandle followedObject(const MoveOrder& order) {
  if (const auto* follow = dynamic_cast<const FollowObjectOrder*>(&order)) return follow->getObject();
  if (const auto* follow = dynamic_cast<const FollowOrder*>(&order)) return follow->getObject();
  return c_noAIObjectHandle;
}

// The arrival tolerance for an object: widened by its radius when its first
// flag asks for that.
float objectTolerance(float tolerance, const AIObjectInformation& target) {
  const AIObjectAdapter* adapter = target.getAIObject();
  if (adapter && (adapter->getWorldObjectFlags() & 1u)) tolerance += adapter->getRadius();
  return tolerance;
}

// The ground and soldier trees of kinds 0, 1 and 2; rebuilding says whether
// a running plan is being replaced. Null for any other kind.
BotScript* groundTree(GotoBuild& build, MoveOrder& order, bool rebuilding, bool soldier) {
  const int32_t kind = order.getKind();
  const float range = order.getRange();
  const auto wrap = [&](BAPStatement* move) {
    return soldier ? build.list<BAPFlowCSerial>({build.pose(), move}) : build.withLook(move);
  };
  tes2::Vec3 p;
  if (kind == MoveOrder::FollowObject) {
    const AIObjectHandle handle = followedObject(order);
    const AIObjectInformation* target = resolveAIObject(handle);
    if (!target) return nullptr;
    p = target->getPosition();
    const float tolerance = objectTolerance(build.values().tolerance, *target);
    const float approach = rebuilding ? tolerance : std::max(range, tolerance);
    return build.root(p, soldier ? wrap(build.findingObject(handle, approach, tolerance))
                                 : build.findingObject(handle, approach, tolerance));
  }
  if (kind == MoveOrder::AreaPath) {
    if (!order.getTarget(p)) return nullptr;
    // A fresh build asks for the target twice and needs both answers.
    tes2::Vec3 again;
    if (!rebuilding && !order.getTarget(again)) return nullptr;
    std::unique_ptr<BAPCondition> end =
        rebuilding ? condition<BAPConFalse>() : condition<BAPConPosition>(tes2::Vec2{p.x, p.z}, 1.0f);
    return build.root(p, wrap(build.finding(p, std::move(end), 0.5f * range)));
  }
  if (kind == MoveOrder::Direction) {
    if (!order.getTarget(p)) return nullptr;
    const auto& direction = static_cast<const DirectionOrder&>(order);
    if (soldier) return build.root(p, wrap(build.alongDirection(direction, false)));
    // The route is driven straight, as the soldier walks it; the tank stops
    // at the leg's end and stands there while the plan holds (a plan that
    // ended would be built anew and drive the route again).
    return build.root(p, build.list<BAPFlowCSerial>({wrap(build.alongDirection(direction, true)),
                                                     build.loop(build.resetControls())}));
  }
  if (kind == MoveOrder::Patrol3d) {
    if (!order.getTarget(p)) return nullptr;
    const float r = std::max(range, rebuilding ? 50.0f : build.values().tolerance);
    return build.root(
        p, wrap(build.finding(p, condition<BAPConPosition>(tes2::Vec2{p.x, p.z}, r), patrolPathTolerance(range))));
  }
  return nullptr;
}

// Where the running plan's target stands now against the recorded one: 3-D
// for an object, on the map plane for a position; false for other kinds.
bool targetMoved(const MoveOrder& order, const BAPInfoWrapperValue& running, float& distance) {
  const int32_t kind = order.getKind();
  tes2::Vec3 target;
  if (kind == MoveOrder::FollowObject) {
    const AIObjectInformation* object = resolveAIObject(followedObject(order));
    if (!object) return false;
    distance = std::sqrt((object->getPosition() - running.position).lengthSquared());
    return true;
  }
  if (kind != MoveOrder::AreaPath && kind != MoveOrder::Patrol3d && kind != MoveOrder::Direction) return false;
  if (!order.getTarget(target)) return false;
  distance = flatDistance(target, running.position);
  return true;
}

// The ground vehicles' and the soldiers' frame: they differ in which way the
// distance rule keeps a running plan, and in the soldier's pose.
BotScript* buildGround(BehaviourGenerator& generator, Bot& bot, bool soldier) {
  MoveOrder* order = bot.getOrder();
  if (!generator.isReady(bot.getIndex()) || !order) {
    dropHandedPlan(bot, generator);
    return nullptr;
  }
  GotoBuild build(bot, generator);
  BotScript* current = bot.getBotScript();
  const BAPInfoWrapperValue* running = ownRoot(bot, generator.getBehaviourId());
  if (running) {
    if (!order->isUpdated() || order->isBlocked()) return current;
    order->clearUpdated();
    float moved = 0.0f;
    if (!targetMoved(*order, *running, moved)) {
      build.dropPlan();
      return nullptr;
    }
    // Kept as it stands: a vehicle keeps its plan after a large move of the
    // target, a soldier after a small one.
    const bool far = moved > 4.0f * build.speed();
    if (far != soldier) return current;
  } else if (order->isBlocked()) {
    build.dropPlan();
    return nullptr;
  }
  build.dropPlan();
  return groundTree(build, *order, running != nullptr, soldier);
}

}  // namespace

DriveValues driveValuesOf(Bot& bot) {
  DriveValues values;
  values.tolerance = bot.getArrivalTolerance();
  const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
  const AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  const AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  if (!aiTemplate) return values;
  if (const auto* mobile = dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile))) {
    values.speed = mobile->maxSpeed;
    values.searchType = mobile->vehicleNumber;
  }
  if (const auto* control =
          dynamic_cast<const AIControlInfoPlugInBase*>(aiTemplate->getPlugIn(AITemplate::c_controlInfo))) {
    values.driveMask = control->driveControls();
    values.lookMask = control->lookControls();
    values.lookSeparately = control->lookHorizontalControl != control->driveTurnControl;
  }
  return values;
}

void dropHandedPlan(Bot& bot, const BehaviourGenerator& generator) {
  if (BotScript::destroy(&generator, bot.getBotScript())) bot.setBotScript(nullptr);
  bot.clearPlanSupport();
}

BotScript* BBPGotoWaypoint2d::buildPlan(Bot& bot) { return buildGround(*this, bot, false); }

BotScript* BBPGotoWaypointInfantery::buildPlan(Bot& bot) { return buildGround(*this, bot, true); }

BotScript* BBPGotoWaypointBoat::buildPlan(Bot& bot) {
  MoveOrder* order = bot.getOrder();
  if (!isReady(bot.getIndex()) || !order) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  GotoBuild build(bot, *this);
  if (ownRoot(bot, getBehaviourId())) {
    if (!order->isUpdated()) return bot.getBotScript();
    order->clearUpdated();
  }
  build.dropPlan();
  if (order->isBlocked()) return nullptr;
  const float range = order->getRange();
  const int32_t kind = order->getKind();
  tes2::Vec3 p;
  switch (kind) {
    case MoveOrder::FollowObject:
      return groundTree(build, *order, false, false);
    case MoveOrder::AreaPath:
      if (!order->getTarget(p)) return nullptr;
      return build.root(p, build.withLook(build.finding(p, condition<BAPConFalse>(), range)));
    case MoveOrder::Patrol3d: {
      if (!order->getTarget(p)) return nullptr;
      const float r = std::max(range, build.values().tolerance);
      BAPStatement* move =
          build.finding(p, condition<BAPConPosition>(tes2::Vec2{p.x, p.z}, r), patrolPathTolerance(range));
      return build.root(p, build.list<BAPFlowCSerial>({build.withLook(move), build.resetControls()}));
    }
    case MoveOrder::Direction:
      // The boat steers onto the line through the route's point and holds it.
      if (!order->getTarget(p)) return nullptr;
      return build.root(p, build.withLook(build.alongDirection(static_cast<const DirectionOrder&>(*order), false)));
    case MoveOrder::LandingZoneKind:
    case MoveOrder::WaypointLanding: {
      tes2::Vec3 again;
      if (!order->getTarget(p) || !order->getTarget(again)) return nullptr;
      p = again;
      tes2::Vec3 midpoint;
      if (order->getDirectMidpoint(midpoint)) {
        BAPStatement* move = build.direct(p);
        BAPStatement* body = build.values().lookSeparately
                                 ? build.list<BAPFlowCParallel>({move, build.lookAhead(), build.throttle()}, false)
                                 : build.list<BAPFlowCParallel>({move, build.throttle()}, false);
        return build.root(midpoint, build.list<BAPFlowCSerial>({build.loop(body)}));
      }
      return build.root(p, build.withLook(build.finding(p, condition<BAPConFalse>(), range)));
    }
    default:
      return nullptr;
  }
}

BotScript* BBPGotoWaypoint3d::buildPlan(Bot& bot) {
  MoveOrder* order = bot.getOrder();
  if (!isReady(bot.getIndex()) || !order) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  GotoBuild build(bot, *this);
  BotScript* current = bot.getBotScript();
  if (current && !order->isUpdated()) {
    const auto* root = dynamic_cast<const BAPStatement*>(current);
    if (root && root->getCreator() == getBehaviourId()) return current;
  }
  order->clearUpdated();
  build.dropPlan();
  const int32_t kind = order->getKind();
  const DriveValues& values = build.values();
  if (kind == MoveOrder::Follow) {
    const auto* follow = dynamic_cast<const FollowOrder*>(order);
    const AIObjectInformation* target = follow ? resolveAIObject(follow->getObject()) : nullptr;
    if (!target) return nullptr;
    const float tolerance = objectTolerance(values.tolerance, *target);
    return build.owned(checkAllocation(new (std::nothrow) BAPAMoveTo3dObject(
        &bot, follow->getObject(), tolerance, values.speed, values.speed, follow->getHeightTolerance(),
        condition<BAPConFalse>(), build.maskLow(), build.maskHigh(), build.id())));
  }
  const auto* band = dynamic_cast<const HeightBandOrder*>(order);
  tes2::Vec3 p;
  if ((kind != MoveOrder::Waypoint && kind != MoveOrder::Patrol) || !band || !order->getTarget(p)) return nullptr;
  const float height = kind == MoveOrder::Waypoint ? band->getHeightTolerance() : band->getRange();
  return build.owned(checkAllocation(new (std::nothrow) BAPAMoveTo3d(
      &bot, p, nullptr, values.speed, values.speed, condition<BAPConPosition>(p, values.tolerance), build.maskLow(),
      build.maskHigh(), height, build.id())));
}

}  // namespace orka::ks::ai
