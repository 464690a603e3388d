// The ground-vehicle fire plans: the gun's and the guided missile's (close
// in, or change weapon, reload and fire in bursts counted against the
// target) and the driver's (approach, back off, or turn and hold so that the
// first seat's gun can bear).
#include <algorithm>
#include <cmath>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/fire/FirePlanParts.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec2;
using tes2::Vec3;
namespace io = tes2::io;
using namespace fireplan;

// The look statement's allowed deviation.
constexpr float c_lookDeviation = 2.0f * c_degree;
constexpr float c_turnTolerance = 5.0f * c_degree;

float distance3(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

PlanDataObject* planValue(Bot& bot) { return makePlanValue(bot.getOwnedStatements()); }

PlanDataObject* planCount(Bot& bot, int32_t count) {
  PlanDataObject* value = planValue(bot);
  if (value) value->count = count;
  return value;
}

PlanDataObject* planFloat(Bot& bot, float number) {
  PlanDataObject* value = planValue(bot);
  if (value) value->value = number;
  return value;
}

BAPStatement* pressReload(int32_t creator) {
  const uint64_t mask = fireInputMask(io::c_PIReload);
  return fireNode<BAPATrigger>(io::c_PIReload, fireCondition<BAPConTrue>(), fireCondition<BAPConFalse>(),
                               lowMask(mask), highMask(mask), creator);
}

BAPCondition* magazineAtMost(const PlanDataObject* weapon, const PlanDataObject* count) {
  return fireNode<BAPConWeaponMagAmmo>(weapon, count, false);
}

BAPCondition* within(AIObjectHandle target, float distance) {
  return fireNode<BAPConObjectDistance>(target, distance, false, true);
}

// What one attack plan is built from.
struct AttackInputs {
  Bot* bot = nullptr;
  int32_t creator = 0;
  AIObjectHandle target = c_noAIObjectHandle;
  const InfantryOwnView* own = nullptr;
  AIWeaponData* weapon = nullptr;
  int32_t weaponIndex = -1;
  bool guided = false;
  bool found = false;
  float tolerance = 0.0f;
  PlanDataObject* weaponValue = nullptr;
  PlanDataObject* targetValue = nullptr;
};

// One burst: the gun on the target (guided: the sight) while the trigger
// goes, until a shot has left the magazine or the heat passes 0.5.
BAPStatement* burst(const AttackInputs& in, PlanDataObject* rounds) {
  Bot& bot = *in.bot;
  const AIWeaponTemplate& weapon = in.weapon->getTemplate();
  const FireControlMasks& masks = in.own->masks;
  PlanDataObject* heat = planFloat(bot, 0.0f);
  PlanDataObject* half = planFloat(bot, 0.5f);
  BAPStatement* holdOn = nullptr;
  std::unique_ptr<BAPCondition> press;
  if (in.guided) {
    holdOn = fireNode<BAPALookAtObject>(&bot, in.target, c_lookDeviation, fireCondition<BAPConFalse>(),
                                        lowMask(masks.look), highMask(masks.look), in.creator);
    press = fireCondition<BAPConTrue>();
  } else {
    auto* aim = fireNode<BAPAAimAtObject>(&bot, in.target, Vec3{}, fireCondition<BAPConFalse>(), lowMask(masks.aim),
                                          highMask(masks.aim), in.creator, in.found, nullptr, nullptr);
    holdOn = aim;
    if (aim) press = fireCondition<BAPCConPrecision>(in.target, aim, in.tolerance, !weapon.burst);
  }
  auto stop = [&]() {
    return fireCompound<BAPConOr>({fireNode<BAPConWeaponMagAmmo>(in.weaponValue, rounds, true),
                                   fireNode<BAPConValueLess>(half, heat, true)});
  };
  const uint64_t fireMask = fireInputMask(weapon.weaponFire);
  BAPStatement* trigger = nullptr;
  if (weapon.burst) {
    trigger = fireNode<BAPATriggerContinously>(weapon.weaponFire, std::move(press), nullptr,
                                               std::unique_ptr<BAPCondition>(stop()), lowMask(fireMask),
                                               highMask(fireMask), in.creator);
  } else {
    trigger = fireWhile(fireNot(stop()),
                        fireNode<BAPATrigger>(weapon.weaponFire, std::move(press), fireCondition<BAPConFalse>(),
                                              lowMask(fireMask), highMask(fireMask), in.creator),
                        in.creator, true);
  }
  return fireFlow(
      fireNode<BAPFlowCParallel>(in.creator, false),
      {holdOn, fireNode<BAPWeaponWrapper>(BAPWeaponWrapper::c_stateValue, BAPWeaponWrapper::FloatTarget{heat},
                                          in.weaponValue, 1),
       trigger});
}

// Change to the weapon, reload first when empty, then attack while the
// target lives and the magazine holds rounds; every attack is counted.
BAPStatement* attackPlan(const AttackInputs& in) {
  Bot& bot = *in.bot;
  const AIWeaponTemplate& weapon = in.weapon->getTemplate();
  PlanDataObject* zero = planCount(bot, 0);
  PlanDataObject* one = planCount(bot, 1);
  PlanDataObject* rounds = planCount(bot, 0);

  BAPStatement* reloadWhileEmpty =
      in.weapon->reloadsItself() ? nullptr
                                 : fireWhile(magazineAtMost(in.weaponValue, zero), pressReload(in.creator), in.creator,
                                             true);
  BAPStatement* attack =
      fireFlow(fireNode<BAPFlowCSerial>(in.creator),
               {reloadWhileEmpty, fireNode<BAPWeaponWrapper>(BAPWeaponWrapper::c_rounds, rounds, in.weaponValue, 0),
                burst(in, rounds), fireNode<BAPNotifyBot>(0, one, in.targetValue)});
  BAPCondition* goOn = fireNot(fireCompound<BAPConOr>(
      {fireNode<BAPConObjectHealth>(in.target, 0.0f), magazineAtMost(in.weaponValue, zero)}));
  BAPStatement* serial = fireFlow(
      fireNode<BAPFlowCSerial>(in.creator),
      {weapon.weaponActivate != c_noPlayerInput ? fireNode<BAPAChangeWeapon>(&bot, in.weaponIndex, in.creator)
                                                : nullptr,
       fireIf(magazineAtMost(in.weaponValue, zero), pressReload(in.creator), nullptr, in.creator, false),
       fireWhile(goOn, attack, in.creator, true)});
  const bool independent = (in.own->masks.aim & in.own->masks.drive) == 0;
  BAPStatement* reset = fireNode<BAPAResetControls>(true, false, false, in.creator);
  if (independent && !in.guided) return fireFlow(fireNode<BAPFlowCParallel>(in.creator), {reset, serial});
  return fireFlow(fireNode<BAPFlowCSerial>(in.creator), {reset, serial});
}

// The largest extent of a box over its three axes.
float largestExtent(const Vec3& low, const Vec3& high) {
  return std::max({std::fabs(high.x - low.x), std::fabs(high.y - low.y), std::fabs(high.z - low.z)});
}

}  // namespace

// --- the shared pieces ---

namespace {

// A close-in plan whose vehicle already stands within the approach distance
// it follows its target to: the move is done and only the look runs on, so
// kept as it is the vehicle would stare at a target it cannot hit.
bool closedIn(const BotScript* plan, float distance) {
  const auto* wrapper = dynamic_cast<const BAPInfoWrapperTarget*>(plan);
  const auto* body = wrapper ? dynamic_cast<const BAPFlowCParallel*>(wrapper->getWrapped()) : nullptr;
  if (!body || body->getChildren().empty()) return false;
  const auto* move = dynamic_cast<const BAPAMoveToObjectFinding*>(body->getChildren()[0]);
  return move && distance <= move->getMaxApproach() + 1.0f;
}

}  // namespace

float VehicleFireGenerator::approachDistance(float distance, float maxRange) {
  return std::min(0.75f * distance, 0.95f * maxRange);
}

BotScript* VehicleFireGenerator::dropPlan(Bot& bot) {
  if (BotScript::destroy(this, bot.getBotScript())) bot.setBotScript(nullptr);
  bot.clearPlanSupport();
  return nullptr;
}

bool VehicleFireGenerator::startBuild(Bot& bot, InfantryOwnView& own, InfantryTargetView& target) {
  const int32_t index = bot.getIndex();
  if (!isReady(index)) {
    dropPlan(bot);
    return false;
  }
  bot.resetControls(true, false, true);
  IVehicleFireScene& world = scene();
  return world.describeOwn(bot, own) && world.describeTarget(bot, getTarget(index), target);
}

bool VehicleFireGenerator::keepsPlan(Bot& bot, AIObjectHandle target, int32_t mode, bool tooClose) const {
  // The bot frees its plan itself before it asks for a new one, so a plan
  // handed here is one the bot still holds valid.
  const auto* wrapper = dynamic_cast<const BAPInfoWrapperTarget*>(bot.getBotScript());
  return wrapper && wrapper->getCreator() == getBehaviourId() && wrapper->target == target && wrapper->mode == mode &&
         wrapper->flagB == tooClose;
}

BAPStatement* VehicleFireGenerator::approachMove(Bot& bot, const InfantryOwnView& own,
                                                 const InfantryTargetView& target, const AIWeaponTemplate& weapon,
                                                 float distance) {
  const int32_t id = getBehaviourId();
  const uint64_t drive = own.masks.drive;
  const Vec2 targetFlat{target.position.x, target.position.z};
  if (scene().isPositionFree(bot, own.searchType, targetFlat)) {
    return fireNode<BAPAMoveToObjectFinding>(
        &bot, target.handle, approachDistance(distance, weapon.maxRange), own.maxSpeed, own.maxSpeed,
        fireCondition<BAPConFalse>(), lowMask(drive), highMask(drive), id, false,
        fireCondition<BAPConObjectMoved>(target.handle, 10.0f), 0.0f);
  }
  Vec2 point{own.position.x, own.position.z};
  Vec2 found;
  if (scene().findFreePositionOnLine(bot, own.searchType, targetFlat, point, found)) point = found;
  return fireNode<BAPAMoveToFinding>(&bot, Vec3{point.x, 0.0f, point.y}, own.maxSpeed, own.maxSpeed,
                                     fireCondition<BAPConFalse>(), lowMask(drive), highMask(drive), id, false,
                                     weapon.minRange + 0.1f * (weapon.maxRange - weapon.minRange));
}

BotScript* VehicleFireGenerator::wrap(AIObjectHandle target, bool tooClose, int32_t weaponIndex, int32_t mode,
                                      BAPStatement* body) {
  auto* root = fireNode<BAPInfoWrapperTarget>(target, getFlagA(), tooClose, weaponIndex, -1, body, getBehaviourId());
  if (!root) {
    BotScript::destroy(nullptr, body);
    return nullptr;
  }
  root->mode = mode;
  return finishBuild(root);
}

// --- the gun and the guided missile ---

float BBPFire2d::precisionTolerance(float distance, float minRange, float maxRange, bool air, bool found,
                                    const Vec3& boxMin, const Vec3& boxMax) {
  // A gun without a span of ranges counts as at its longest.
  const float span = maxRange - minRange;
  const float x = span > 0.0f ? (distance - minRange) / span : 1.0f;
  const float a = 0.1f * (1.0f - x) + 5.0f * x;
  const float e = largestExtent(boxMin, boxMax);
  if (air) return a * std::max(0.8f * e, 0.5f);
  return found ? a * std::max(2.5f * e, 10.0f) : a * std::max(1.5f * e, 5.0f);
}

BotScript* BBPFire2d::buildPlan(Bot& bot) { return buildGroundPlan(bot, false, getFound(bot.getIndex())); }

BotScript* BBPFireGuided::buildPlan(Bot& bot) { return buildGroundPlan(bot, true, false); }

BotScript* VehicleFireGenerator::buildGroundPlan(Bot& bot, bool guided, bool found) {
  const int32_t index = bot.getIndex();
  const int32_t id = getBehaviourId();
  InfantryOwnView own;
  InfantryTargetView target;
  if (!startBuild(bot, own, target)) return nullptr;
  IVehicleFireScene& world = scene();
  const float distance = distance3(own.position, target.position);
  const int32_t weaponIndex =
      chooseWeapon(own.weapons, getPreferredWeapon(index), distance, target.strengthType, false, false);
  if (weaponIndex < 0) {
    world.refreshWeapons(bot);
    return nullptr;
  }
  world.selectWeapon(bot, weaponIndex);
  AIWeaponData* weapon = own.weapons[size_t(weaponIndex)];
  const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
  int32_t mode = c_fireSensed;
  if (distance > 0.95f * weaponTemplate.maxRange) {
    mode = own.mobile ? c_fireCloseIn : c_fireOutOfReach;
  } else if (!guided && !(target.record && !target.record->lost)) {
    // Remembered only: engaged where a shot reaches the point last seen.
    const Vec3 aimPoint = target.record ? target.aimPoint : target.position;
    if (world.isTrajectoryFree(bot, *weapon, aimPoint, target))
      mode = c_fireClearShot;
    else
      mode = own.mobile ? c_fireCloseIn : c_fireOutOfReach;
  }
  // A close-in that has arrived without a shot closes in again from here.
  if (keepsPlan(bot, target.handle, mode, false) && !(mode == c_fireCloseIn && closedIn(bot.getBotScript(), distance)))
    return bot.getBotScript();
  dropPlan(bot);
  if (mode == c_fireOutOfReach) {
    if (SensedInfo* record = world.addRecord(bot, target.handle)) {
      record->fireStateSet = true;
      record->fireValue = -100;
    }
    return nullptr;
  }
  PlanDataObject* weaponValue = planValue(bot);
  if (weaponValue) weaponValue->weapon = weapon;
  PlanDataObject* targetValue = planValue(bot);
  if (targetValue) targetValue->handle = target.handle;

  BAPStatement* body = nullptr;
  if (mode == c_fireCloseIn) {
    body = fireFlow(fireNode<BAPFlowCParallel>(id),
                    {approachMove(bot, own, target, weaponTemplate, distance),
                     fireNode<BAPALookAtObject>(&bot, target.handle, c_lookDeviation, fireCondition<BAPConFalse>(),
                                                lowMask(own.masks.look), highMask(own.masks.look), id)});
  } else {
    AttackInputs in;
    in.bot = &bot;
    in.creator = id;
    in.target = target.handle;
    in.own = &own;
    in.weapon = weapon;
    in.weaponIndex = weaponIndex;
    in.guided = guided;
    in.found = found;
    in.tolerance = BBPFire2d::precisionTolerance(distance, weaponTemplate.minRange, weaponTemplate.maxRange,
                                                 target.air, found, target.boxMin, target.boxMax);
    in.weaponValue = weaponValue;
    in.targetValue = targetValue;
    body = attackPlan(in);
  }
  return wrap(target.handle, false, weaponIndex, mode, body);
}

// --- the driver ---

Vec2 BBPFire2dDriver::retreatPoint(Bot& bot, int32_t searchType, const Vec2& vehicle, const Vec2& target,
                                   float minRange) {
  const float reach = 2.0f * minRange + 5.0f;
  Vec2 u{vehicle.x - target.x, vehicle.y - target.y};
  const float squared = u.x * u.x + u.y * u.y;
  u = squared <= 0.1f ? Vec2{1.0f, 0.0f} : scaleVec2(u, 1.0f / std::sqrt(squared));
  Vec2 bestPoint = vehicle;
  float best = 0.0f;
  const float enough = (reach - 1.0f) * (reach - 1.0f);
  for (int step = 0; step <= 12 && best <= enough; ++step) {
    // 0, +15, -15, +30, -30, ... +-90 degrees.
    const float angle = float((step + 1) / 2) * 15.0f * c_degree * (step % 2 == 1 ? 1.0f : -1.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 candidate{target.x + reach * (c * u.x - s * u.y), target.y + reach * (s * u.x + c * u.y)};
    Vec2 reached;
    if (!scene().walkToBlocked(bot, searchType, vehicle, candidate, reached)) continue;
    const float away = (reached.x - target.x) * (reached.x - target.x) + (reached.y - target.y) * (reached.y - target.y);
    if (away > best) {
      best = away;
      bestPoint = reached;
    }
  }
  return bestPoint;
}

BotScript* BBPFire2dDriver::buildPlan(Bot& bot) {
  const int32_t index = bot.getIndex();
  const int32_t id = getBehaviourId();
  InfantryOwnView own;
  InfantryTargetView target;
  if (!startBuild(bot, own, target)) return nullptr;
  IVehicleFireScene& world = scene();
  const float d = distance3(own.position, target.position);
  // The seat's weapons; a vehicle without an armed first seat gets no plan.
  AIObjectHandle seat = c_noAIObjectHandle;
  WeaponList weapons;
  if (!world.describeSeat(bot, seat, weapons)) return nullptr;
  const int32_t weaponIndex = chooseWeapon(weapons, getPreferredWeapon(index), d, target.strengthType, false, false);
  if (weaponIndex < 0) {
    world.refreshWeapons(bot);
    return nullptr;
  }
  AIWeaponData& weapon = *weapons[size_t(weaponIndex)];
  const AIWeaponTemplate& weaponTemplate = weapon.getTemplate();
  const float minRange = weaponTemplate.minRange;
  const float maxRange = weaponTemplate.maxRange;
  const bool tooClose = d < minRange + 0.5f;
  int32_t line = 0;
  if (target.record && !target.record->lost) {
    line = 1;
  } else {
    const Vec3 aimPoint = target.record ? target.aimPoint : target.position;
    line = world.isTrajectoryFree(bot, weapon, aimPoint, target) ? 2 : 0;
  }
  if (keepsPlan(bot, target.handle, line, tooClose)) return bot.getBotScript();
  dropPlan(bot);

  const uint64_t drive = own.masks.drive;
  const AIObjectHandle k = target.handle;
  BAPStatement* body = nullptr;
  if (line == 0) {
    body = approachMove(bot, own, target, weaponTemplate, d);
  } else if (tooClose) {
    const Vec2 point = retreatPoint(bot, own.searchType, {own.position.x, own.position.z},
                                    {target.position.x, target.position.z}, minRange);
    body = fireNode<BAPAMoveToFinding>(&bot, Vec3{point.x, 0.0f, point.y}, own.maxSpeed, own.maxSpeed,
                                       std::unique_ptr<BAPCondition>(fireNot(within(k, minRange + 1.0f))),
                                       lowMask(drive), highMask(drive), id, false, 0.0f);
  } else {
    PlanDataObject* flag = planValue(bot);
    PlanDataObject* direction = planValue(bot);
    if (direction) direction->point = {0.0f, 1.0f, 0.0f};
    BAPCondition* keep = fireCompound<BAPConAnd>(
        {fireNot(within(k, minRange + 0.5f)),
         fireNot(fireCompound<BAPConOr>({fireNode<BAPConObjectHealth>(k, 0.0f),
                                         fireNot(fireNode<BAPConObjectOccupied>(seat))}))});
    BAPStatement* hold = fireWhile(keep, fireNode<BAPAResetControls>(true, true, true, id), id, false);
    BAPStatement* bear = hold;
    BAPCondition* limits = nullptr;
    if (own.turnable) {
      const uint64_t turn = own.masks.turnMask();
      bear = fireIf(fireNode<BAPConAimYawReachable>(k, seat, flag, direction), hold,
                    fireNode<BAPATurnTowardsObject>(&bot, k, c_turnTolerance, fireCondition<BAPConFalse>(),
                                                    lowMask(turn), highMask(turn), id),
                    id);
      limits = fireNode<BAPConAimPitchReachable>(k, seat, flag, direction);
    } else {
      limits = fireNode<BAPConAimReachable>(k, seat, flag, direction);
    }
    BAPCondition* mustMove = fireCompound<BAPConOr>({fireNot(within(k, 0.9f * maxRange)), fireNot(limits)});
    BAPStatement* support = fireIf(mustMove, approachMove(bot, own, target, weaponTemplate, d), bear, id);
    body = fireFlow(fireNode<BAPFlowCParallel>(id), {fireNode<BAPAimingWrapper>(direction, flag, seat, k, false),
                                                     fireIf(within(k, minRange + 0.5f), nullptr, support, id)});
  }
  return wrap(k, tooClose, weaponIndex, line, body);
}

bool driverFireInForce(Bot& bot, DriverFireInForce& out) {
  const BehaviourPart* part = bot.getCurrentBehaviour();
  const auto* generator = part ? dynamic_cast<const BBPFire2dDriver*>(part->getGenerator()) : nullptr;
  const auto* plan = dynamic_cast<const BAPInfoWrapperTarget*>(bot.getBotScript());
  if (!generator || !plan || plan->getCreator() != generator->getBehaviourId()) return false;
  out.target = plan->target;
  out.line = plan->mode;
  out.tooClose = plan->flagB;
  return true;
}

}  // namespace orka::ks::ai
