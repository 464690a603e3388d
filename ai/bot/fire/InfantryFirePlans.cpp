// The infantry fire plans: walking or getting into range, aiming, and
// pressing and releasing the weapon's fire input shot by shot, each shot that
// leaves ammunition in the magazine counted against the target.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/fire/FirePlanParts.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec2;
using tes2::Vec3;
namespace io = tes2::io;
using namespace fireplan;

PlanDataObject* fireCount(const InfantryPlanInputs& in, int32_t count) {
  PlanDataObject* value = in.owned ? makePlanValue(*in.owned) : nullptr;
  if (value) value->count = count;
  return value;
}

// Reload pressed once while the magazine is empty.
BAPStatement* reloadWhenEmpty(const InfantryPlanInputs& in, BAPCondition* empty, BAPStatement* otherwise) {
  const uint64_t mask = fireInputMask(io::c_PIReload);
  return fireIf(empty,
              fireNode<BAPATrigger>(io::c_PIReload, fireCondition<BAPConTrue>(), fireCondition<BAPConFalse>(), lowMask(mask),
                                highMask(mask), in.creator),
              otherwise, in.creator);
}

BAPCondition* magazineEmpty(const PlanDataObject* weaponValue, const PlanDataObject* zero) {
  return fireNode<BAPConWeaponMagAmmo>(weaponValue, zero, false);
}

BAPStatement* fireLookAt(const InfantryPlanInputs& in, float parameter, uint64_t mask) {
  return fireNode<BAPALookAtObject>(in.bot, in.target, parameter, fireCondition<BAPConFalse>(), lowMask(mask), highMask(mask),
                                in.creator);
}

BAPStatement* fireTurnTowards(const InfantryPlanInputs& in) {
  const uint64_t mask = in.masks.turnMask();
  return fireNode<BAPATurnTowardsObject>(in.bot, in.target, 5.0f * c_degree, fireCondition<BAPConFalse>(), lowMask(mask),
                                     highMask(mask), in.creator);
}

// The moving engagement: moving and turning while it fires.
BAPStatement* movingEngagement(const InfantryPlanInputs& in, const AIWeaponTemplate& weapon, float preferred,
                               BAPStatement* fire, PlanDataObject* flag, PlanDataObject* direction) {
  BAPCondition* limits =
      in.order.burstLength != 0
          ? fireNode<BAPConSharedResult>(in.turnable ? static_cast<BAPCondition*>(fireNode<BAPConAimPitchReachable>(
                                                       in.target, in.own, flag, direction))
                                                 : fireNode<BAPConAimReachable>(in.target, in.own, flag, direction))
          : nullptr;
  auto* inRange = fireNode<BAPConSharedResult>(fireCompound<BAPConAnd>(
      {fireNode<BAPConObjectDistance>(in.target, weapon.minRange, 0.9f * weapon.maxRange, false, true), limits,
       fireNode<BAPConObjectLineOfFire>(in.target, false)}));
  auto reader = [&]() -> BAPCondition* { return inRange ? inRange->share() : nullptr; };
  const uint64_t drive = in.masks.drive;
  BAPStatement* approach = fireNode<BAPAMoveToObjectFinding>(
      in.bot, in.target, 0.9f * weapon.maxRange, in.maxSpeed, 0.5f * in.maxSpeed, fireCondition<BAPConFalse>(),
      lowMask(drive), highMask(drive), in.creator, false, std::unique_ptr<BAPCondition>(fireNot(reader())),
      1.1f * weapon.minRange);
  BAPStatement* hold = fireIf(
      fireNode<BAPConObjectDistance>(in.target, preferred, false, true),
      fireIf(fireNode<BAPConObjectDistanceToPoint>(in.order.position, in.target, 1.5f * weapon.minRange + 1.0f, true, false),
           fireNode<BAPFlowCEnd>(in.creator, 0, nullptr),
           fireNode<BAPAMoveToFinding>(in.bot, in.order.position, in.maxSpeed, in.maxSpeed, fireCondition<BAPConFalse>(),
                                   lowMask(drive), highMask(drive), in.creator, false, 0.0f),
           in.creator),
      approach, in.creator);
  BAPStatement* motion = fireIf(inRange, fireNode<BAPAResetControls>(true, false, false, in.creator), hold, in.creator);
  BAPStatement* shooting = fire;
  if (in.turnable)
    shooting = fireIf(fireNode<BAPConAimYawReachable>(in.target, flag, direction), fire, fireTurnTowards(in), in.creator);
  shooting = fireIf(fireNot(reader()), fireLookAt(in, 5.0f * c_degree, in.masks.aim), shooting, in.creator);
  return fireFlow(fireNode<BAPFlowCParallel>(in.creator),
              {fireNode<BAPAimingWrapper>(direction, flag, in.own, in.target, true),
               fireFlow(fireNode<BAPFlowCParallel>(in.creator, false), {motion, shooting})});
}

// The standing engagement: walks into range, stops, then fires.
BAPStatement* standingEngagement(const InfantryPlanInputs& in, const AIWeaponTemplate& weapon,
                                 PlanDataObject* weaponValue, PlanDataObject* zero, BAPStatement* fire) {
  auto* inRange = fireNode<BAPConSharedResult>(fireCompound<BAPConAnd>(
      {fireNode<BAPConObjectDistance>(in.target, 0.9f * weapon.maxRange, false, true),
       in.order.burstLength != 0 ? fireNode<BAPConAimReachable>(in.target, nullptr, nullptr) : nullptr,
       in.order.lineOfFire ? fireNode<BAPConObjectLineOfFire>(in.target, false) : nullptr}));
  const uint64_t drive = in.masks.drive;
  BAPStatement* reload =
      BBPFireInfantery::isReloadedByHand(in.weapon)
          ? reloadWhenEmpty(in, magazineEmpty(weaponValue, zero), fireNode<BAPAResetControls>(io::c_PIReload, in.creator))
          : nullptr;
  auto* look = fireNode<BAPALookAtObject>(in.bot, in.target, 0, fireCondition<BAPConFalse>(), lowMask(in.masks.aim),
                                      highMask(in.masks.aim), in.creator);
  BAPCondition* arrived = fireCompound<BAPConAnd>(
      {fireNode<BAPConTime>(3.0f, true, true), fireNot(fireNode<BAPConObjectInsideFrustum>(in.target, 0))});
  BAPStatement* walk = fireNode<BAPAMoveToObjectFinding>(
      in.bot, in.target, 0.9f * weapon.maxRange, in.maxSpeed, 0.5f * in.maxSpeed, std::unique_ptr<BAPCondition>(arrived),
      lowMask(drive), highMask(drive), in.creator, false,
      std::unique_ptr<BAPCondition>(fireNot(inRange ? inRange->share() : nullptr)), 1.1f * weapon.minRange);
  BAPStatement* turnToLook =
      fireIf(fireNot(fireNode<BAPCConLookDeviation>(look, 30.0f * c_degree, false)), look, nullptr, in.creator);
  BAPStatement* getInRange =
      fireFlow(fireNode<BAPFlowCParallel>(in.creator), {reload, fireFlow(fireNode<BAPFlowCSerial>(in.creator), {walk, turnToLook})});
  BAPStatement* fireHere =
      fireFlow(fireNode<BAPFlowCParallel>(in.creator), {fireNode<BAPAResetControls>(true, false, false, in.creator), fire});
  return fireIf(fireNot(inRange), getInRange, fireHere, in.creator);
}

}  // namespace

float BBPFireInfantery::precisionTolerance(bool air, const Vec3& boxMin, const Vec3& boxMax) {
  const Vec3 edges{std::fabs(boxMax.x - boxMin.x), std::fabs(boxMax.y - boxMin.y), std::fabs(boxMax.z - boxMin.z)};
  if (air) return std::max({1.0f, edges.x, edges.y, edges.z});
  return std::max(0.4f, 0.25f * (edges.x + edges.y + edges.z));
}

bool BBPFireInfantery::isReloadedByHand(const AIWeaponData* weapon) {
  return weapon && !weapon->reloadsItself() && weapon->getAmmunition() != 1;
}

BAPStatement* BBPFireInfantery::buildFireBranch(const InfantryPlanInputs& in, PlanDataObject* weaponValue,
                                                 PlanDataObject* targetValue) {
  if (!in.weapon) return nullptr;
  const AIWeaponTemplate& weapon = in.weapon->getTemplate();
  const bool byHand = isReloadedByHand(in.weapon);
  const int32_t fireInput = weapon.weaponFire;
  const uint64_t fireMask = fireInputMask(fireInput);
  PlanDataObject* shots = fireCount(in, 0);
  PlanDataObject* burst = fireCount(in, in.order.burstLength);
  PlanDataObject* snapshot = fireCount(in, 0);
  PlanDataObject* zero = fireCount(in, 0);
  PlanDataObject* one = fireCount(in, 1);

  BAPCondition* keepGoing = fireCompound<BAPConAnd>(
      {fireNode<BAPConValueLess>(shots, burst), fireNot(fireNode<BAPConObjectHealth>(in.target, 0.0f))});

  BAPConSharedResult* empty = byHand ? fireNode<BAPConSharedResult>(magazineEmpty(weaponValue, zero)) : nullptr;
  BAPCondition* hot = in.weapon->canOverheat() ? fireNot(fireNode<BAPConValueHysteresis>(weaponValue, 0.8f, 0.5f)) : nullptr;
  BAPCondition* pause = fireCompound<BAPConOr>({empty, hot});

  BAPStatement* wait = fireFlow(
      fireNode<BAPFlowCParallel>(in.creator),
      {empty ? reloadWhenEmpty(in, empty->share(), nullptr) : nullptr, fireNode<BAPAResetControls>(fireInput, in.creator),
       fireLookAt(in, 0.0f, in.masks.look)});

  BAPAAimAt* aim = nullptr;
  if (in.order.aimAtPoint) {
    PlanDataObject* point = in.owned ? makePlanValue(*in.owned) : nullptr;
    if (point) point->point = in.order.aimPoint;
    aim = fireNode<BAPAAimAtPoint>(in.bot, point, Vec3{}, fireCondition<BAPConFalse>(), lowMask(in.masks.aim),
                               highMask(in.masks.aim), in.creator, nullptr, nullptr);
  } else {
    aim = fireNode<BAPAAimAtObject>(in.bot, in.target, Vec3{}, fireCondition<BAPConFalse>(), lowMask(in.masks.aim),
                                highMask(in.masks.aim), in.creator, false, nullptr, nullptr);
  }
  auto precise = fireCondition<BAPCConPrecision>(in.target, aim, in.tolerance, !weapon.burst);
  auto released = std::unique_ptr<BAPCondition>(fireCompound<BAPConOr>(
      {fireNode<BAPConWeaponMagAmmo>(weaponValue, snapshot, true), magazineEmpty(weaponValue, zero)}));
  BAPStatement* trigger = nullptr;
  if (weapon.burst)
    trigger = fireNode<BAPATriggerContinously>(fireInput, std::move(precise), nullptr, std::move(released),
                                           lowMask(fireMask), highMask(fireMask), in.creator);
  else
    trigger = fireNode<BAPATrigger>(fireInput, std::move(precise), std::move(released), lowMask(fireMask),
                                highMask(fireMask), in.creator);
  const uint64_t reloadMask = fireInputMask(io::c_PIReload);
  BAPStatement* keepReleased =
      byHand ? fireNode<BAPATriggerContinously>(io::c_PIReload, fireCondition<BAPConFalse>(), fireCondition<BAPConTrue>(),
                                            fireCondition<BAPConFalse>(), lowMask(reloadMask), highMask(reloadMask),
                                            in.creator)
             : nullptr;
  std::unique_ptr<PlanDataObject> step(fireNode<PlanSumValue>(shots, shots, one));
  BAPStatement* count = fireFlow(fireNode<BAPFlowCParallel>(in.creator),
                             {fireNode<BAPNotifyBot>(0, one, targetValue), fireNode<BAPEvaluate>(std::move(step))});
  BAPStatement* shot = fireFlow(
      fireNode<BAPFlowCSerial>(in.creator),
      {fireNode<BAPWeaponWrapper>(BAPWeaponWrapper::c_rounds, snapshot, weaponValue, 0),
       fireFlow(fireNode<BAPFlowCParallel>(in.creator, false), {keepReleased, aim, trigger}),
       fireFlow(fireNode<BAPFlowCParallel>(in.creator, false),
            {fireIf(fireNot(magazineEmpty(weaponValue, zero)), count, nullptr, in.creator),
             fireNode<BAPAResetControls>(false, true, true, in.creator)})});

  BAPStatement* cycle = fireIf(pause, wait, shot, in.creator);
  BAPStatement* body = cycle;
  if (in.vehicle && in.mobile && in.turnable)
    body = fireFlow(fireNode<BAPFlowCParallel>(in.creator), {fireTurnTowards(in), cycle});
  BAPStatement* pose = in.order.poseFlag ? fireNode<BAPASoldierPose>(in.order.pose, fireCondition<BAPConTrue>(),
                                                                 fireCondition<BAPConFalse>(), in.creator)
                                         : nullptr;
  // One pass of the body is one shot, and a finished pass would finish the
  // whole plan: the body repeats, so that the burst is fired shot by shot
  // until the end statement ends the plan.
  BAPCondition* always = fireNode<BAPConTrue>();
  BAPStatement* repeated = always && body ? fireNode<BAPFlowCWhile>(always, body, in.creator) : nullptr;
  if (!repeated) {
    delete always;
    BotScript::destroy(nullptr, body);
  }
  return fireFlow(fireNode<BAPFlowCParallel>(in.creator, false),
              {pose, fireIf(keepGoing, repeated, fireNode<BAPFlowCEnd>(in.creator, 0, nullptr), in.creator)});
}

BAPStatement* BBPFireInfantery::buildOrderPlan(const InfantryPlanInputs& in) {
  if (!in.weapon) return nullptr;
  const AIWeaponTemplate& weapon = in.weapon->getTemplate();
  const float preferred = weapon.minRange + std::min(50.0f, (weapon.maxRange - weapon.minRange) * 0.5f);
  PlanDataObject* weaponValue = in.owned ? makePlanValue(*in.owned) : nullptr;
  if (weaponValue) weaponValue->weapon = in.weapon;
  PlanDataObject* targetValue = in.owned ? makePlanValue(*in.owned) : nullptr;
  if (targetValue) targetValue->handle = in.target;
  PlanDataObject* flag = in.owned ? makePlanValue(*in.owned) : nullptr;
  PlanDataObject* direction = in.owned ? makePlanValue(*in.owned) : nullptr;
  if (direction) direction->point = {0.0f, 1.0f, 0.0f};
  PlanDataObject* zero = fireCount(in, 0);

  BAPStatement* fire = in.order.burstLength != 0 ? buildFireBranch(in, weaponValue, targetValue) : nullptr;
  BAPStatement* body = nullptr;
  if (in.mobile && in.order.engage) {
    body = in.order.moveWhileFiring ? movingEngagement(in, weapon, preferred, fire, flag, direction)
                                    : standingEngagement(in, weapon, weaponValue, zero, fire);
  } else if (in.mobile && in.order.move) {
    const uint64_t drive = in.masks.drive;
    const Vec2 flat{in.order.position.x, in.order.position.z};
    body = fireFlow(fireNode<BAPFlowCSerial>(in.creator),
                {fireNode<BAPAMoveToFinding>(in.bot, in.order.position, in.maxSpeed, 0.5f * in.maxSpeed,
                                         fireCondition<BAPConPosition>(flat, 0.5f * in.order.arrivalRadius),
                                         lowMask(drive), highMask(drive), in.creator, false, 0.0f),
                 fire});
  } else {
    body = fire;
  }
  if (!body) return nullptr;

  BAPStatement* change = nullptr;
  BAPStatement* reload = nullptr;
  if (weapon.weaponActivate != c_noPlayerInput) {
    change = fireNode<BAPAChangeWeapon>(in.bot, in.order.weaponIndex, in.creator);
    if (isReloadedByHand(in.weapon)) reload = reloadWhenEmpty(in, magazineEmpty(weaponValue, zero), nullptr);
  }
  return fireFlow(fireNode<BAPFlowCSerial>(in.creator),
              {fireNode<BAPAResetControls>(true, false, true, in.creator), change, reload, body});
}

Vec3 BBPFireInfantery::positionAway(Bot& bot, const InfantryOwnView& own, const Vec3& target, float distance) {
  Vec2 d{own.position.x - target.x, own.position.z - target.z};
  const float squared = d.x * d.x + d.y * d.y;
  if (squared <= 0.1f)
    d = {1.0f, 0.0f};
  else
    d = scaleVec2(d, 1.0f / std::sqrt(squared));
  const Vec2 from{own.position.x, own.position.z};
  float best = -1.0f;
  Vec2 bestPoint = from;
  const float enough = (distance - 1.0f) * (distance - 1.0f);
  for (int step = 0; step <= 12 && best <= enough; ++step) {
    // 0, +15, -15, +30, -30, ... +-90 degrees.
    const float angle = float((step + 1) / 2) * 15.0f * c_degree * (step % 2 == 1 ? 1.0f : -1.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 turned{d.x * c - d.y * s, d.x * s + d.y * c};
    const Vec2 candidate{target.x + turned.x * distance, target.z + turned.y * distance};
    Vec2 reached;
    if (!scene().walkToBlocked(bot, own.searchType, from, candidate, reached)) continue;
    const float away = (reached.x - target.x) * (reached.x - target.x) + (reached.y - target.z) * (reached.y - target.z);
    if (away > best) {
      best = away;
      bestPoint = reached;
    }
  }
  return {bestPoint.x, 0.0f, bestPoint.y};
}

BotScript* BBPFireInfantery::buildPlanFromOrder(Bot& bot, const InfantryOwnView& own,
                                                const InfantryTargetView& target, const AIObjectAdapter* ignored) {
  bot.setAimOnTargetTime(AIClock::nowOrZero());
  if (BotScript::destroy(this, bot.getBotScript())) bot.setBotScript(nullptr);
  bot.clearPlanSupport();
  InfantryFireOrder* order = getOrder(bot.getIndex());
  if (!order || order->weaponIndex < 0 || size_t(order->weaponIndex) >= own.weapons.size()) return nullptr;
  AIWeaponData* weapon = own.weapons[size_t(order->weaponIndex)];
  if (!weapon) return nullptr;
  scene().selectWeapon(bot, order->weaponIndex);
  const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
  const float preferred =
      weaponTemplate.minRange + std::min(50.0f, (weaponTemplate.maxRange - weaponTemplate.minRange) * 0.5f);
  // A standing order gets a place to fire from; a walk keeps the place it
  // was given (a hiding place behind the bot's cover is often this near).
  const Vec3 offset = order->position - own.position;
  if (own.mobile && !order->move && offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < 25.0f)
    order->position = positionAway(bot, own, target.position, preferred);

  InfantryPlanInputs in;
  in.bot = &bot;
  in.creator = getBehaviourId();
  in.order = *order;
  in.own = own.handle;
  in.mobile = own.mobile;
  in.turnable = own.turnable;
  in.vehicle = own.vehicle;
  in.maxSpeed = own.maxSpeed;
  in.masks = own.masks;
  in.weapon = weapon;
  in.target = target.handle;
  in.tolerance = precisionTolerance(target.air, target.boxMin, target.boxMax);
  in.ignored = ignored;
  in.flagA = getFlagA();
  in.owned = &bot.getOwnedStatements();
  BAPStatement* root = buildOrderPlan(in);
  if (!root) return nullptr;
  auto* wrapper = fireNode<BAPInfoWrapperTarget>(order->target, getFlagA(), order->wrapperFlag,
                                             weaponTemplate.projectileValue, -1, root, getBehaviourId());
  if (!wrapper) {
    BotScript::destroy(nullptr, root);
    return nullptr;
  }
  BotScript* plan = finishBuild(wrapper);
  if (order->burstLength != 0) bot.beginFirePlan(plan, order->burstLength, order->weaponIndex, order->target);
  return plan;
}

}  // namespace orka::ks::ai
