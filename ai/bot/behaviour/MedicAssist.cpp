// Medic assistance: which damaged friend near the bot (itself included) its
// healing weapon should go to, and the plan that walks there and fires it
// until the friend is healed, gone or out of reach.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/fire/FirePlanParts.h"
#include "ai/bot/behaviour/MovementPlans.h"
#include "ai/bot/world/ObjectKindParts.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec2;
using tes2::Vec3;
using fireplan::c_degree;
using fireplan::fireCompound;
using fireplan::fireFlow;
using fireplan::fireNode;
using fireplan::fireNot;

constexpr float c_medicHealedRatio = 0.95f;
constexpr float c_medicDeepWater = 0.75f;
constexpr float c_medicUprightCosine = 0.7071f;
// A candidate at the bot's own place would divide by 0.
constexpr float c_medicLeastDivisor = 1.0e-6f;

// The candidate's backward direction on the ground plane, unit length (zero
// for an object standing on end).
Vec3 medicBackward(const Vec3& forward) {
  const float length = std::hypot(forward.x, forward.z);
  return length > 0.0f ? Vec3{-forward.x / length, 0.0f, -forward.z / length} : Vec3{};
}

// The point behind the target from which a bot without a path to the object reaches it.
Vec2 medicApproachBehind(const MedicCandidateView& target, float maxRange) {
  const Vec3 p = target.position + medicBackward(target.forward) * (target.radius + maxRange - 1.0f);
  return {p.x, p.z};
}

// Tested at every step, so a body that runs on ends when the test fails.
BAPStatement* medicWhile(BAPCondition* test, BAPStatement* body, int32_t id) {
  if (!test || !body) {
    delete test;
    BotScript::destroy(nullptr, body);
    return nullptr;
  }
  BAPFlowCWhile* result = fireNode<BAPFlowCWhile>(test, body, false, id);
  if (!result) {
    delete test;
    BotScript::destroy(nullptr, body);
  }
  return result;
}

// Pressed at once and held for as long as the statement runs.
BAPStatement* medicPress(int32_t input, int32_t id) {
  const uint64_t mask = fireInputMask(input);
  return fireNode<BAPATrigger>(input, condition<BAPConTrue>(), condition<BAPConFalse>(), lowMask(mask),
                                highMask(mask), id);
}

// The heal held down while the magazine allows, as a player holds it: a press
// a step opened and closed a heal session with every round.
BAPStatement* medicHold(int32_t input, BAPCondition* loaded, int32_t id) {
  if (!loaded) return nullptr;
  const uint64_t mask = fireInputMask(input);
  return fireNode<BAPATriggerContinously>(input, std::unique_ptr<BAPCondition>(loaded), nullptr,
                                          condition<BAPConFalse>(), lowMask(mask), highMask(mask), id);
}

BAPStatement* medicLookAt(Bot& bot, AIObjectHandle target, uint64_t mask, int32_t id) {
  return fireNode<BAPALookAtObject>(&bot, target, 5.0f * c_degree, condition<BAPConFalse>(), lowMask(mask),
                                    highMask(mask), id);
}

}  // namespace

// --- The part ---

bool BBMedicAssist::isUsableHealer(const AIWeaponData* weapon) {
  if (!weapon || !weapon->getTemplate().healing) return false;
  const int32_t ammunition = weapon->getAmmunition();
  return ammunition < 0 || ammunition > 1;
}

bool BBMedicAssist::hasHealingWeapon(const WeaponList& weapons) {
  return std::any_of(weapons.begin(), weapons.end(),
                     [](const AIWeaponData* weapon) { return weapon && weapon->getTemplate().healing; });
}

bool BBMedicAssist::isApplicable(const AIObjectAdapter* object) const {
  const auto* armament = object ? armamentObjectPartOf(object->getPart(4)) : nullptr;
  if (!armament) return false;
  const ArmamentObjectPart::Slots& slots = armament->getSlots();
  return hasHealingWeapon(WeaponList(slots.begin(), slots.end()));
}

float BBMedicAssist::updateUtility(Bot& bot, bool active, float weight) {
  if (lacksGenerator()) return 0.0f;
  return active ? evaluate(bot, weight) : recheck(bot);
}

float BBMedicAssist::recheck(Bot& bot) {
  BehaviourGenerator* generator = getGenerator();
  const int32_t index = bot.getIndex();
  int32_t side = 0;
  if (scene().sideOf(AIObjectHandle(getTargetSlot(bot)), side) && side == bot.getSide()) {
    setReselect(bot, false);
    if (!generator->isReady(index)) setUtility(bot, 0.0f);
    return getUtility(bot);
  }
  if (getUtility(bot) != 0.0f) setReselect(bot, true);
  setUtility(bot, 0.0f);
  generator->clearReady(index);
  return 0.0f;
}

float BBMedicAssist::evaluate(Bot& bot, float weight) {
  auto* generator = static_cast<BBPMedicAssist*>(getGenerator());
  const int32_t index = bot.getIndex();
  IMedicScene& world = scene();
  MedicOwnView own;
  const bool resolved = world.describeOwn(bot, own);
  if (!resolved || (!own.air && !own.naval && own.waterDepth > c_medicDeepWater)) {
    // In deep water (or without an object) the bot heals nobody.
    setReselect(bot, true);
    setTargetSlot(bot, int32_t(c_noAIObjectHandle));
    generator->clearReady(index);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  const int32_t searchType = own.mobile ? own.searchType : -2;

  // The best usable healer per combat strength type, and its reach squared.
  constexpr int c_types = 6;
  int32_t healer[c_types];
  float reach[c_types] = {};
  float strength[c_types] = {};
  std::fill(std::begin(healer), std::end(healer), -1);
  for (size_t i = 0; i < own.weapons.size(); ++i) {
    const AIWeaponData* weapon = own.weapons[i];
    if (!isUsableHealer(weapon)) continue;
    for (int t = 0; t < c_types; ++t) {
      const float value = float(weapon->getTemplate().getStrength(t));
      if (value > strength[t]) {
        strength[t] = value;
        healer[t] = int32_t(i);
        reach[t] = weapon->getTemplate().maxRange * weapon->getTemplate().maxRange;
      }
    }
  }

  m_candidates.clear();
  world.listFriends(bot, own.position, m_candidates);
  const float medicFactor = 1.0f + world.radioLevel(bot, RMLocalMedic);
  const float repairFactor = 1.0f + world.radioLevel(bot, RMLocalNeedRepairs);
  const FireOrderView order = world.order(bot, getBehaviourId());

  float total = 0.0f;
  float best = 0.0f;
  AIObjectHandle bestTarget = c_noAIObjectHandle;
  int32_t bestWeapon = -1;
  size_t ordered = 0;
  for (AIObjectHandle handle : m_candidates) {
    MedicCandidateView candidate;
    if (!world.describe(bot, handle, candidate) || !candidate.health) continue;
    const int32_t type = candidate.strengthType;
    if (type < 0 || type >= c_types || healer[type] < 0) continue;
    const float h = candidate.healthRatio;
    if (!(h > 0.0f && h < c_medicHealedRatio)) continue;
    // An overturned vehicle cannot be repaired where it lies.
    if (dot(candidate.terrainNormal, candidate.up) < c_medicUprightCosine) continue;
    if (candidate.alwaysTargetSoldier) continue;
    const Vec3 offset = candidate.position - own.position;
    const float distanceSquared = dot(offset, offset);
    if (distanceSquared > reach[type]) {
      if (!own.mobile) continue;
      const Vec2 at{candidate.position.x, candidate.position.z};
      if (!candidate.noPathfinding) {
        if (!world.isPositionFree(bot, searchType, at)) continue;
      } else {
        const float range = own.weapons[size_t(healer[type])]->getTemplate().maxRange;
        Vec2 found;
        if (!world.findFreePositionOnLine(bot, searchType, at, medicApproachBehind(candidate, range), found)) continue;
      }
    }
    float temperature = candidate.temperature;
    if (order.active && ordered < order.targets.size() &&
        std::find(order.targets.begin(), order.targets.end(), handle) != order.targets.end()) {
      temperature *= order.weight;
      ++ordered;
    }
    const float divisor = curveLookupLinear(h) * std::sqrt(distanceSquared);
    const float score = temperature / std::max(divisor, c_medicLeastDivisor);
    total += score;
    const float weighted = score * (candidate.soldier ? medicFactor : repairFactor);
    if (weighted > best) {
      best = weighted;
      bestTarget = handle;
      bestWeapon = healer[type];
    }
  }
  if (order.active && order.targets.empty()) total *= order.weight;
  const float utility = curveLookupStep(total) * weight * 4.0f;
  if (AIObjectHandle(getTargetSlot(bot)) != bestTarget) setReselect(bot, true);
  setTargetSlot(bot, int32_t(bestTarget));
  generator->setTarget(bestTarget, bestWeapon, index);
  setUtility(bot, utility);
  return utility;
}

// --- The generator ---

BBPMedicAssist::BBPMedicAssist(int32_t behaviourId)
    : BehaviourGenerator(behaviourId),
      m_targets(behaviourBotCount(), c_noAIObjectHandle),
      m_weapons(behaviourBotCount(), -1) {}

void BBPMedicAssist::setTarget(AIObjectHandle target, int32_t weaponIndex, int32_t botIndex) {
  if (AIObjectHandle* slot = m_targets.at(botIndex)) *slot = target;
  if (int32_t* slot = m_weapons.at(botIndex)) *slot = weaponIndex;
  setReady(botIndex);
}

AIObjectHandle BBPMedicAssist::getTarget(int32_t botIndex) const {
  const AIObjectHandle* slot = m_targets.at(botIndex);
  return slot ? *slot : c_noAIObjectHandle;
}

int32_t BBPMedicAssist::getPreferredWeapon(int32_t botIndex) const {
  const int32_t* slot = m_weapons.at(botIndex);
  return slot ? *slot : -1;
}

BotScript* BBPMedicAssist::buildPlan(Bot& bot) {
  const int32_t index = bot.getIndex();
  const int32_t id = getBehaviourId();
  if (!isReady(index)) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  const AIObjectHandle target = getTarget(index);
  const auto* running = dynamic_cast<const BAPInfoWrapperTarget*>(bot.getBotScript());
  if (running && running->getCreator() == id && running->target == target) return bot.getBotScript();
  dropHandedPlan(bot, *this);

  IMedicScene& world = scene();
  MedicOwnView own;
  MedicCandidateView healed;
  if (!world.describeOwn(bot, own) || !world.describe(bot, target, healed) || !own.unit || !own.mobile)
    return nullptr;
  const Vec3 offset = healed.position - own.position;
  const int32_t weaponIndex = chooseWeapon(own.weapons, getPreferredWeapon(index), std::sqrt(dot(offset, offset)),
                                           healed.strengthType, false, true);
  if (weaponIndex < 0 || size_t(weaponIndex) >= own.weapons.size() || !own.weapons[size_t(weaponIndex)]) {
    world.refreshWeapons(bot);
    return nullptr;
  }
  AIWeaponData* weapon = own.weapons[size_t(weaponIndex)];
  const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();

  PlanDataObject* weaponValue = makePlanValue(bot.getOwnedStatements());
  if (weaponValue) weaponValue->weapon = weapon;
  PlanDataObject* countValue = makePlanValue(bot.getOwnedStatements());
  if (countValue) countValue->count = 2;
  // The magazine still holds more than two rounds.
  const auto loaded = [&]() -> BAPCondition* {
    return fireNot(fireNode<BAPConWeaponMagAmmo>(weaponValue, countValue, false));
  };
  // The heal held while the magazine allows; below that the reload held, as
  // a pack that reloads itself only once empty is never emptied by a medic
  // who lets go at two rounds, and he stood by his patient for good.
  const auto treatment = [&](int32_t fire) {
    BAPCondition* low = fireNode<BAPConWeaponMagAmmo>(weaponValue, countValue, false);
    return fireFlow(fireNode<BAPFlowCParallel>(id),
                    {medicHold(fire, loaded(), id), medicHold(tes2::io::c_PIReload, low, id)});
  };

  auto* serial = fireNode<BAPFlowCSerial>(id);
  if (!serial) return nullptr;
  const int32_t activate = weaponTemplate.weaponActivate;
  auto* reset = fireNode<BAPAResetControls>(true, false, true, id);
  if (activate == c_noPlayerInput) {
    fireFlow(serial, {reset});
  } else {
    fireFlow(serial, {fireFlow(fireNode<BAPFlowCParallel>(id), {reset, medicPress(activate, id)})});
  }

  bool flag = false;
  const int32_t fire = weaponTemplate.weaponFire;
  if (target == own.handle) {
    fireFlow(serial, {medicWhile(fireNode<BAPConObjectHealth>(target, c_medicHealedRatio),
                                  treatment(fire), id)});
  } else {
    const float approach = 0.9f * weaponTemplate.maxRange + healed.radius;
    const auto arrival = [&]() -> std::unique_ptr<BAPCondition> {
      return std::unique_ptr<BAPCondition>(
          fireCompound<BAPConOr>({fireNot(fireNode<BAPConObjectExists>(target)),
                                   fireNode<BAPConObjectDistance>(target, approach, false, false)}));
    };
    const uint64_t drive = own.masks.drive;
    BAPStatement* move = nullptr;
    if (healed.noPathfinding) {
      Vec2 found;
      const Vec2 at{healed.position.x, healed.position.z};
      if (world.findFreePositionOnLine(bot, own.searchType, at, medicApproachBehind(healed, weaponTemplate.maxRange), found))
        move = fireNode<BAPAMoveToFinding>(&bot, Vec3{found.x, 0.0f, found.y}, own.maxSpeed, own.maxSpeed, arrival(),
                                            lowMask(drive), highMask(drive), id, true, 0.0f);
    } else {
      move = fireNode<BAPAMoveToObjectFinding>(&bot, target, approach, own.maxSpeed, own.maxSpeed, arrival(),
                                                lowMask(drive), highMask(drive), id, true,
                                                condition<BAPConObjectMoved>(target, approach * 0.5f), 0.0f);
    }
    const uint64_t look = own.masks.look;
    // Held while the patient is within the pack's whole reach, not only the
    // approach the walk ends at: a patient who shifted a little beyond that
    // ended the heal in reach, and each walk back opened a heal session of
    // its own.
    const float reach = weaponTemplate.maxRange + healed.radius;
    BAPCondition* healing =
        fireCompound<BAPConAnd>({fireNode<BAPConObjectExists>(target), fireNode<BAPConObjectHealth>(target, c_medicHealedRatio),
                                  fireNode<BAPConObjectDistance>(target, reach, false, false)});
    BAPStatement* treat =
        fireFlow(fireNode<BAPFlowCParallel>(id), {medicLookAt(bot, target, look, id), treatment(fire)});
    fireFlow(serial, {move, fireNode<BAPAResetControls>(true, true, true, id), medicWhile(healing, treat, id)});
    flag = !healed.occupied;
  }

  auto* root = fireNode<BAPInfoWrapperTarget>(target, flag, false, weaponIndex, -1, serial, id);
  if (!root) {
    BotScript::destroy(nullptr, serial);
    return nullptr;
  }
  root->take(this);
  bot.resetControls(true, true, true);
  return root;
}

}  // namespace orka::ks::ai
