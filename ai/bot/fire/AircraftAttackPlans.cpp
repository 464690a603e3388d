// The aircraft attack plans: a loop while the target lives, a guard that
// brings the aircraft back from the world's edge, and by attack type a chase
// (air targets) or passes (ground targets) around the weapon plan, which
// readies the weapon, reloads, aims and fires when the aim is good enough.
#include <algorithm>
#include <cmath>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/fire/FirePlanParts.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace {

using namespace fireplan;
using tes2::Vec2;
using tes2::Vec3;
namespace io = tes2::io;

// Direct, indirect and healing weapons.
constexpr uint8_t c_attackAnyWeapon = 7;
// Nearer the edge than this, the aircraft turns back to the middle...
constexpr float c_attackEdgeMargin = 150.0f;
// ...until it is this far inside.
constexpr float c_attackBackInside = 200.0f;
constexpr float c_attackCentreHeight = 200.0f;

AIWeaponData* attackWeapon(const BBPFire3d::Scene& scene, int32_t index) {
  return index >= 0 && size_t(index) < scene.own.weapons.size() ? scene.own.weapons[size_t(index)] : nullptr;
}

PlanDataObject* attackWeaponValue(Bot& bot, AIWeaponData* weapon) {
  PlanDataObject* value = makePlanValue(bot.getOwnedStatements());
  if (value) value->weapon = weapon;
  return value;
}

// The condition is tested again once the body has run a pass.
BAPStatement* attackLoop(BAPCondition* condition, BAPStatement* body, int32_t creator) {
  return fireWhile(condition, body, creator, true);
}

BAPStatement* attackPress(int32_t input, int32_t creator) {
  const uint64_t mask = fireInputMask(input);
  return fireNode<BAPATrigger>(input, fireCondition<BAPConTrue>(), fireCondition<BAPConFalse>(), lowMask(mask),
                               highMask(mask), creator);
}

}  // namespace

BBPFire3d::AttackInfo BBPFire3d::describeAttack(const Scene& scene, int32_t weaponIndex) {
  AttackInfo info;
  info.weaponIndex = weaponIndex;
  info.approachDistance = 2.0f * (scene.own.radius + (scene.target.mobile ? scene.target.radius : 0.0f));
  const Vec3& low = scene.target.boxMin;
  const Vec3& high = scene.target.boxMax;
  const Vec3 extents{std::fabs(high.x - low.x), std::fabs(high.y - low.y), std::fabs(high.z - low.z)};
  const float mean = (extents.x + extents.y + extents.z) / 3.0f;
  const float airSize = std::max(0.5f, 0.8f * std::max({extents.x, extents.y, extents.z}));
  const AIWeaponData* weapon = attackWeapon(scene, weaponIndex);
  const bool indirect = weapon && weapon->getTemplate().indirect;
  if (!scene.own.mobile) {
    info.attackType = 3;
    // A gun that cannot move aims with the tolerance of the target's kind.
    info.targetSize = scene.target.ground ? std::max(indirect ? 10.0f : 5.0f, mean) : airSize;
  } else if (scene.target.ground && indirect) {
    info.attackType = 2;
    info.targetSize = std::max(10.0f, mean);
  } else if (scene.target.ground) {
    info.attackType = 1;
    info.targetSize = std::max(5.0f, mean);
  } else {
    info.attackType = 0;
    info.targetSize = airSize;
  }
  return info;
}

BotScript* BBPFire3d::dropPlan(Bot& bot) {
  if (BotScript::destroy(this, bot.getBotScript())) bot.setBotScript(nullptr);
  bot.clearPlanSupport();
  return nullptr;
}

BotScript* BBPFire3d::buildPlan(Bot& bot) {
  const int32_t index = bot.getIndex();
  if (!isReady(index)) return dropPlan(bot);
  bot.resetControls(false, true, true);
  const AIObjectHandle handle = getTarget(index);
  // The same target with the same flag: the attack goes on as it is.
  const auto* running = dynamic_cast<const BAPInfoWrapperTarget*>(bot.getBotScript());
  if (running && running->getCreator() == getBehaviourId() && running->target == handle &&
      running->flagA == getFlagA())
    return bot.getBotScript();
  dropPlan(bot);

  IAircraftFireScene& world = scene();
  Scene s;
  if (!world.describeAttacker(bot, s.own) || !world.describeAttackTarget(bot, handle, s.target)) return nullptr;
  const int32_t weaponIndex =
      chooseWeaponByStrength(getPreferredWeapon(index), s.target.strengthType, s.own.weapons, c_attackAnyWeapon);
  if (!attackWeapon(s, weaponIndex)) {
    world.refreshWeapons(bot);
    return nullptr;
  }
  s.worldSize = world.worldSize();
  BAPStatement* body = buildAttackPlan(bot, describeAttack(s, weaponIndex), s);
  if (!body) return nullptr;
  auto* root = fireNode<BAPInfoWrapperTarget>(handle, getFlagA(), false, weaponIndex, -1, body, getBehaviourId());
  if (!root) {
    BotScript::destroy(nullptr, body);
    return nullptr;
  }
  return finishBuild(root);
}

Vec2 BBPFire3d::escapePoint(const Vec2& position, const Vec2& forward, float reach, float worldSize) {
  return escapePoint(position, forward, reach, Vec2{worldSize, worldSize});
}

Vec2 BBPFire3d::escapePoint(const Vec2& position, const Vec2& forward, float reach, const Vec2& worldSize) {
  const float size[2] = {worldSize.x, worldSize.y};
  float p[2] = {position.x, position.y};
  const float f[2] = {forward.x, forward.y};
  float r[2] = {p[0] + reach * f[0], p[1] + reach * f[1]};
  // The coordinate that left goes onto the nearer edge, the other one along
  // the circle of the reach; then the other axis, should it have left.
  const auto inside = [&](int axis) { return r[axis] >= 0.0f && r[axis] <= size[axis]; };
  for (int pass = 0; pass < 2 && !(inside(0) && inside(1)); ++pass) {
    for (int axis = 0; axis < 2; ++axis) {
      if (inside(axis)) continue;
      const int other = 1 - axis;
      const float edge = r[axis] < 0.0f ? 0.0f : size[axis];
      const float offset = edge - p[axis];
      const float rest = std::sqrt(std::max(0.0f, reach * reach - offset * offset));
      const float sign = f[other] > 0.0f ? 1.0f : f[other] < 0.0f ? -1.0f : (other == 0 ? 1.0f : -1.0f);
      r[axis] = edge;
      r[other] = p[other] + sign * rest;
    }
  }
  return {std::clamp(r[0], 0.0f, size[0]), std::clamp(r[1], 0.0f, size[1])};
}

BAPStatement* BBPFire3d::buildAttackPlan(Bot& bot, const AttackInfo& info, const Scene& scene) {
  const int32_t id = getBehaviourId();
  if (info.weaponIndex != -1) this->scene().selectWeapon(bot, info.weaponIndex);
  AIWeaponData* weapon = attackWeapon(scene, info.weaponIndex);
  if (!weapon) return nullptr;
  if (info.attackType == 3) return buildWeaponPlan(bot, info, scene);

  const AIObjectHandle target = scene.target.handle;
  const float w = scene.worldSize;
  const Vec3 centre{0.5f * w, c_attackCentreHeight, 0.5f * w};
  const float maxRange = weapon->getTemplate().maxRange;
  const float speed = scene.own.maxSpeed;
  const uint32_t driveLow = lowMask(scene.own.driveMask), driveHigh = highMask(scene.own.driveMask);

  BAPCondition* alive = fireCompound<BAPConAnd>(
      {fireNode<BAPConObjectExists>(target),
       scene.target.occupied ? fireNode<BAPConObjectOccupied>(target) : nullptr,
       fireNot(fireNode<BAPConObjectHealth>(target, 0.0f)),
       weapon->canOverheat()
           ? fireNode<BAPConValueHysteresis>(attackWeaponValue(bot, weapon), info.attackType == 0 ? 0.5f : 0.8f)
           : nullptr});
  const auto guard = [&](BAPStatement* inner) {
    return fireIf(fireNode<BAPConInsideWorld>(c_attackEdgeMargin), inner,
                  fireNode<BAPAMoveTo3d>(&bot, centre, nullptr, speed, speed,
                                         fireCondition<BAPConInsideWorld>(c_attackBackInside), driveLow, driveHigh,
                                         c_attackBackInside, id),
                  id, true);
  };

  if (info.attackType == 0) {
    const bool botFlag = scene.target.stateBot;
    BAPStatement* chase = fireNode<BAPAMoveTo3dObject>(
        &bot, target, info.approachDistance, speed, 0.5f * speed, 50.0f,
        std::unique_ptr<BAPCondition>(
            fireCompound<BAPConAnd>({fireNode<BAPConObjectDistance>(target, 0.8f, maxRange, false, false),
                                     fireNode<BAPConObjectLineOfFire>(target, botFlag)})),
        driveLow, driveHigh, id);
    BAPStatement* inner =
        fireIf(fireCompound<BAPConAnd>({fireNode<BAPConObjectDistance>(target, 0.9f, maxRange, false, false),
                                        fireNode<BAPConObjectLineOfFire>(target, botFlag)}),
               buildWeaponPlan(bot, info, scene), chase, id, false);
    return attackLoop(alive, guard(inner), id);
  }

  // Passes at a ground target: attack while it is ahead, else extend and turn back.
  const bool indirect = info.attackType == 2;
  const float turnBackHeight = indirect ? 100.0f : 200.0f;
  BAPStatement* extend = nullptr;
  if (!indirect) {
    extend = fireNode<BAPAMoveTo3dDirection>(
        1.5f * maxRange, int32_t(speed), int32_t(speed),
        std::unique_ptr<BAPCondition>(fireNot(fireNode<BAPConObjectDistance>(target, 1.5f * maxRange, true, false))),
        driveLow, driveHigh, 200.0f, id);
  } else {
    const float reach = scene.own.turnRadius * 1.3f;
    auto away = std::unique_ptr<BAPCondition>(fireNot(fireNode<BAPConObjectDistance>(target, reach, true, false)));
    const Vec2 at{std::clamp(scene.own.position.x, 0.0f, w), std::clamp(scene.own.position.z, 0.0f, w)};
    const Vec2 forward{scene.own.forward.x, scene.own.forward.z};
    const Vec2 ahead{at.x + reach * forward.x, at.y + reach * forward.y};
    if (ahead.x >= 0.0f && ahead.x <= w && ahead.y >= 0.0f && ahead.y <= w) {
      extend = fireNode<BAPAMoveTo3dDirection>(1.5f * maxRange, int32_t(speed), int32_t(speed), std::move(away),
                                               driveLow, driveHigh, 100.0f, id);
    } else {
      const Vec2 point = escapePoint(at, forward, reach, w);
      extend = fireNode<BAPAMoveTo3dDirection>(Vec3{point.x, 100.0f, point.y}, int32_t(speed), int32_t(speed),
                                               scene.own.forward, std::move(away), driveLow, driveHigh, 100.0f, id);
    }
  }
  BAPStatement* turnBack =
      fireNode<BAPAMoveTo3dObject>(&bot, target, info.approachDistance, speed, speed, turnBackHeight,
                                   fireCondition<BAPConObjectInFront>(target, 0.0f), driveLow, driveHigh, id);
  BAPStatement* attack =
      fireFlow(fireNode<BAPFlowCParallel>(id), {fireNode<BAPICTurnLock>(true), buildWeaponPlan(bot, info, scene)});
  BAPStatement* away = fireFlow(fireNode<BAPFlowCParallel>(id),
                                {fireNode<BAPICTurnLock>(false),
                                 fireFlow(fireNode<BAPFlowCSerial>(id), {extend, turnBack})});
  BAPStatement* pass =
      fireIf(fireCompound<BAPConAnd>({fireNode<BAPConObjectInFront>(target, 10.0f)}), attack, away, id, true);
  return fireFlow(fireNode<BAPFlowCSerial>(id),
                  {attackLoop(alive, guard(pass), id), fireNode<BAPICTurnLock>(!indirect && id != 0)});
}

BAPStatement* BBPFire3d::buildWeaponPlan(Bot& bot, const AttackInfo& info, const Scene& scene) {
  const int32_t id = getBehaviourId();
  AIWeaponData* weapon = attackWeapon(scene, info.weaponIndex);
  if (!weapon) return nullptr;
  const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
  const AIObjectHandle target = scene.target.handle;

  BAPStatement* activation = fireNode<BAPAResetControls>(false, true, true, id);
  if (weaponTemplate.weaponActivate != c_noPlayerInput)
    activation = fireFlow(fireNode<BAPFlowCParallel>(id), {activation, attackPress(weaponTemplate.weaponActivate, id)});

  BAPStatement* reload = nullptr;
  if (!weapon->reloadsItself()) {
    PlanDataObject* count = makePlanValue(bot.getOwnedStatements());
    if (count) count->count = 0;
    reload = fireIf(fireNode<BAPConWeaponMagAmmo>(attackWeaponValue(bot, weapon), count, false),
                    attackPress(io::c_PIReload, id), nullptr, id, false);
  }

  auto* aim = fireNode<BAPAAimAt3dObject>(&bot, target, Vec3{}, fireCondition<BAPConFalse>(),
                                          lowMask(scene.own.aimMask), highMask(scene.own.aimMask), id,
                                          info.attackType == 1 ? 50.0f : 75.0f, 150);
  const float maxRange = weaponTemplate.maxRange;
  BAPCondition* ready = nullptr;
  switch (info.attackType) {
    case 1:
      ready = fireCompound<BAPConAnd>({fireNode<BAPConObjectDistance>(target, maxRange, false, false),
                                       fireNode<BAPCConPrecisionImpact>(aim, info.targetSize, false)});
      break;
    case 2:
      ready = fireCompound<BAPConAnd>({fireNode<BAPCConPrecisionImpact>(aim, info.targetSize, true)});
      break;
    default:
      ready = fireCompound<BAPConAnd>(
          {fireNode<BAPConObjectDistance>(target, maxRange, false, false),
           fireNode<BAPCConPrecision3d>(target, aim, info.targetSize, !weaponTemplate.burst)});
      break;
  }
  const int32_t input = weaponTemplate.weaponFire;
  const uint64_t mask = fireInputMask(input);
  BAPStatement* fire = nullptr;
  if (weaponTemplate.burst)
    fire = fireNode<BAPATriggerContinously>(input, std::unique_ptr<BAPCondition>(ready), nullptr,
                                            fireCondition<BAPConFalse>(), lowMask(mask), highMask(mask), id);
  else
    fire = fireNode<BAPATrigger>(input, std::unique_ptr<BAPCondition>(ready), fireCondition<BAPConFalse>(),
                                 lowMask(mask), highMask(mask), id);
  return fireFlow(fireNode<BAPFlowCSerial>(id),
                  {activation, reload, fireFlow(fireNode<BAPFlowCParallel>(id), {aim, fire})});
}

}  // namespace orka::ks::ai
