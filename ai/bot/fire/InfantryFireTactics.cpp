// The infantry fire generator's tactics: at each build it tests the running
// tactic, may switch at random, fills a fire order from the tactic and
// rebuilds the plan only when the order differs from the running plan's.
#include <algorithm>
#include <array>
#include <cmath>

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec2;
using tes2::Vec3;

constexpr size_t c_historyLength = 8;

float squaredDistance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Arrival is judged on the ground plane, as the plan's walk judges it: the
// searched positions carry no height of their own.
float squaredGroundDistance(const Vec3& a, const Vec3& b) {
  const float x = a.x - b.x, z = a.z - b.z;
  return x * x + z * z;
}

bool isThrowTactic(int32_t tactic) {
  return tactic == c_tacticThrow || tactic == c_tacticThrowAtCover || tactic == c_tacticThrowFromApproach;
}

const AIWeaponTemplate* templateAt(const WeaponList& weapons, int32_t index) {
  if (index < 0 || size_t(index) >= weapons.size() || !weapons[size_t(index)]) return nullptr;
  return &weapons[size_t(index)]->getTemplate();
}

}  // namespace

int32_t BBPFireInfantery::burstSize(const AIWeaponTemplate& weapon) {
  // The rounds the weapon held when its template took the weapon's values: a
  // burst never runs longer than that. Unfilled (0), unlimited or from 10 up: 10.
  const int32_t size = weapon.ammunition;
  return size < 1 || size >= 10 ? 10 : size;
}

int32_t BBPFireInfantery::randomBurst(const AIWeaponTemplate& weapon) {
  const float u = aiRandomUnit();
  if (!weapon.burst) return int32_t(2.0f + 3.0f * u);
  return int32_t(1.0f + u * float(burstSize(weapon) - 1));
}

float BBPFireInfantery::throwPause() {
  // Two steps of the shared generator; the second gives the length.
  aiRandomUnit();
  return 5.0f + 5.0f * aiRandomUnit();
}

struct BBPFireInfantery::Situation {
  InfantryOwnView own;
  InfantryTargetView target;
  const AIObjectAdapter* ignored = nullptr;
  int32_t primary = -1;
  int32_t throwable = -1;
  float distance = 0.0f;
  bool visible = false;
  bool moveWhileFiring = false;
  float now = 0.0f;
  InfantryFireTactic* tactic = nullptr;
  InfantryFireOrder* order = nullptr;
  // The cover objects the target and the bot are at.
  bool targetCovered = false;
  bool ownCovered = false;
  InfantryCoverView targetCover;
  InfantryCoverView ownCover;
};

BBPFireInfantery::BBPFireInfantery(int32_t behaviourId)
    : FireGeneratorBase(behaviourId),
      m_orders(behaviourBotCount(), InfantryFireOrder{}),
      m_tactics(behaviourBotCount(), InfantryFireTactic{}) {}

int32_t BBPFireInfantery::setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) {
  const int32_t index = bot.getIndex();
  if (!isReady(index)) {
    if (InfantryFireTactic* tactic = getTactic(index)) {
      tactic->tactic = c_tacticNone;
      tactic->phase = 0;
      tactic->phaseStart = 0.0f;
      tactic->phaseDuration = 10.0f;
    }
    if (InfantryFireOrder* order = getOrder(index)) order->target = c_noAIObjectHandle;
  }
  storeTarget(index, target, weaponIndex, flagA, flagB);
  return index;
}

BotScript* BBPFireInfantery::dropPlan(Bot& bot) {
  if (BotScript::destroy(this, bot.getBotScript())) bot.setBotScript(nullptr);
  bot.clearPlanSupport();
  return nullptr;
}

BotScript* BBPFireInfantery::buildPlan(Bot& bot) {
  const int32_t index = bot.getIndex();
  BotScript* current = bot.getBotScript();
  if (!isReady(index)) return dropPlan(bot);
  IInfantryFireScene& world = scene();
  Situation s;
  s.order = getOrder(index);
  s.tactic = getTactic(index);
  s.now = world.now();
  if (!s.order || !s.tactic || !world.describeOwn(bot, s.own)) {
    clearReady(index);
    return current;
  }
  s.moveWhileFiring = s.own.mobile && (s.own.masks.drive & s.own.masks.aim) == 0;

  // A vehicle that asks to be fought through its soldier: the soldier is the
  // target, and the vehicle no longer blocks the line tests.
  AIObjectHandle handle = getTarget(index);
  const AIObjectHandle soldier = world.alwaysTargetedSoldier(bot, handle);
  if (soldier != c_noAIObjectHandle) {
    InfantryTargetView vehicle;
    if (world.describeTarget(bot, handle, vehicle)) s.ignored = vehicle.adapter;
    handle = soldier;
  }
  if (!world.describeTarget(bot, handle, s.target) || !s.target.record) {
    clearReady(index);
    return current;
  }
  SensedInfo& record = *s.target.record;
  if (!record.fireStateSet) {
    record.fireStateSet = true;
    record.shotCount = 0;
    record.fireValue = 0;
  }
  s.distance = std::sqrt(squaredDistance(s.target.position, s.own.position));
  s.primary = chooseWeapon(s.own.weapons, getPreferredWeapon(index), s.distance, s.target.strengthType, true, false);
  s.throwable = chooseThrownWeapon(s.own.weapons, s.distance, s.target.strengthType);
  if (s.primary < 0 && s.throwable < 0) {
    record.fireValue = -100;
    return current;
  }
  s.visible = !record.lost &&
              (s.target.stateBot || world.isLineClear(bot, s.own.eye, s.target.aimPoint, s.target, s.ignored));
  // An object without an upright face offers no cover point.
  s.targetCovered = world.coverAt(bot, s.target.position, s.targetCover) && !s.targetCover.polygons.empty();
  s.ownCovered = world.coverAt(bot, s.own.position, s.ownCover) && !s.ownCover.polygons.empty();

  InfantryFireTactic& tactic = *s.tactic;
  if (s.order->target != s.target.handle || s.now - tactic.lastBuildTime > 5.0f) {
    tactic.tactic = c_tacticNone;
    tactic.history.clear();
    tactic.coverObject = c_noAIObjectHandle;
    tactic.coverPoint = c_noAIObjectHandle;
    tactic.phaseStart = 0.0f;
    tactic.phaseDuration = 0.0f;
  }
  bool advance = false;
  switch (continuation(bot, s)) {
    case c_complete:
      tactic.history.push_front(tactic.tactic);
      tactic.tactic = c_tacticNone;
      break;
    case c_end:
      tactic.tactic = c_tacticNone;
      break;
    case c_advance:
      advance = true;
      break;
    case c_continue:
      break;
  }
  while (tactic.history.size() > c_historyLength) tactic.history.pop_back();
  const int32_t before = tactic.tactic;
  chooseTactic(bot, s);
  if (tactic.tactic != before) advance = false;
  tactic.lastBuildTime = s.now;

  InfantryFireOrder next = *s.order;
  next.target = s.target.handle;
  if (!fillOrder(bot, s, advance, next)) return dropPlan(bot);
  if (keepsPlan(bot, *s.order, next, s)) return current;

  if (next.move && !world.isPositionFree(bot, s.own.searchType, {next.position.x, next.position.z})) {
    Vec2 free;
    if (world.findFreePositionOnLine(bot, s.own.searchType, {next.position.x, next.position.z},
                                     {s.own.position.x, s.own.position.z}, free)) {
      next.position.x = free.x;
      next.position.z = free.y;
    }
  }
  next.arrivalRadius = s.own.arrivalRadius;
  *s.order = next;
  return buildPlanFromOrder(bot, s.own, s.target, s.ignored);
}

BBPFireInfantery::Outcome BBPFireInfantery::continuation(Bot& bot, const Situation& s) {
  const InfantryFireTactic& tactic = *s.tactic;
  const InfantryFireOrder& order = *s.order;
  const int32_t t = tactic.tactic;
  if (t == c_tacticNone) return c_continue;
  if (t == c_tacticFire && s.primary < 0) return c_end;
  if (isThrowTactic(t) && s.throwable < 0) return c_end;
  if (tactic.phase == 0) return c_continue;
  const AIWeaponTemplate* weapon = templateAt(s.own.weapons, order.weaponIndex);
  const float minRange = weapon ? weapon->minRange : 0.0f;
  const float maxRange = weapon ? weapon->maxRange : 0.0f;
  const bool inWindow = minRange < s.distance && s.distance < maxRange;
  const float arrival = order.arrivalRadius * order.arrivalRadius;
  const bool arrived = squaredGroundDistance(s.own.position, order.position) <= arrival;

  if (tactic.phase == 3 && t >= c_tacticFire && t <= c_tacticThrowFromApproach) {
    if (!weapon) return c_end;
    if ((t == c_tacticFire || t == c_tacticThrow) &&
        ((!s.own.mobile && s.distance <= minRange) || s.distance >= maxRange))
      return c_end;
    if (t == c_tacticFire && !s.visible && s.now - s.target.record->lostTime > 5.0f + 15.0f * aiRandomUnit())
      return c_end;
    const int32_t fired = scene().shotCount(bot, order.weaponIndex) - tactic.startShotCount;
    if (order.burstLength == -1 ? s.target.health <= 0.0f : fired >= order.burstLength) return c_complete;
    const AIWeaponData* entry = s.own.weapons[size_t(order.weaponIndex)];
    if (entry && entry->getAmmunition() == 0) return c_complete;
    return c_continue;
  }
  if (tactic.phase == 1 && (t == c_tacticFire || t == c_tacticThrow) && s.own.mobile) {
    const bool window = t == c_tacticFire && !s.visible ? false : inWindow;
    if (order.engage) return window ? c_advance : c_continue;
    if (order.move) {
      if (squaredDistance(s.own.position, tactic.startPosition) > 100.0f) return c_end;
      if (arrived || window) return c_advance;
    }
    return c_continue;
  }
  if (tactic.phase == 2 && t == c_tacticFire) {
    if (!order.move) return c_end;
    return s.distance > minRange + 1.0f ? c_advance : c_continue;
  }
  if (tactic.phase == 1 && (t == c_tacticThrowAtCover || t == c_tacticThrowFromApproach)) {
    if (arrived) return c_advance;
    if (t == c_tacticThrowFromApproach) return c_continue;
    // On the line from the throwing position to the polygon, in the thrown
    // weapon's reach of the target, and as near it as that position would
    // be: the throw need not wait for the walk's end.
    Vec3 toCover{tactic.coverReference.x - s.own.eye.x, 0.0f, tactic.coverReference.z - s.own.eye.z};
    const float length = std::sqrt(toCover.x * toCover.x + toCover.z * toCover.z);
    if (length <= 0.0f) return c_continue;
    toCover = toCover * (1.0f / length);
    if (toCover.x * tactic.direction.x + toCover.z * tactic.direction.z <= 0.94f || s.distance <= minRange)
      return c_continue;
    return std::sqrt(squaredDistance(order.position, s.target.position)) >= s.distance ? c_advance : c_continue;
  }
  if (tactic.phase == 1 && t >= c_tacticCloseIn) {
    const float radius = t == c_tacticCloseIn && !s.visible ? 2.0f * order.arrivalRadius : order.arrivalRadius;
    return squaredGroundDistance(s.own.position, order.position) <= radius * radius ? c_complete : c_continue;
  }
  return c_continue;
}

void BBPFireInfantery::chooseTactic(Bot& bot, const Situation& s) {
  InfantryFireTactic& tactic = *s.tactic;
  IInfantryFireScene& world = scene();
  std::array<int32_t, 8> counts{};
  int32_t recentThrows = 0;
  for (int32_t entry : tactic.history) {
    if (entry >= 0 && entry < 8) ++counts[size_t(entry)];
    if (isThrowTactic(entry)) ++recentThrows;
  }
  const bool fewThrows = recentThrows < 2 && !(!tactic.history.empty() && isThrowTactic(tactic.history.front()));
  const bool none = tactic.tactic == c_tacticNone;
  const bool afterMove = s.own.mobile && tactic.tactic >= c_tacticCloseIn;
  const bool timerRuns = s.now - tactic.phaseStart < tactic.phaseDuration;
  const bool mayThrow = s.throwable >= 0 && !timerRuns && (afterMove || none) && (fewThrows || s.primary < 0);

  // In the order 1, 2, 3, 4, 7, 6, 5.
  struct Candidate {
    int32_t tactic;
    float p;
  };
  std::vector<Candidate> candidates;
  if (s.primary >= 0 && tactic.tactic != c_tacticFire) {
    float p = counts[c_tacticFire] == 0 ? 1.0f : 1.0f / (0.1f * float(counts[c_tacticFire]));
    if (afterMove) p *= 0.2f;
    if (isThrowTactic(tactic.tactic) && tactic.phase == 3) p = 0.0f;
    candidates.push_back({c_tacticFire, p});
  }
  if (mayThrow) {
    const bool clear = s.target.stateBot || world.isTrajectoryFree(bot, s.own.eye, s.target.position);
    candidates.push_back({c_tacticThrow, clear ? 0.5f : 0.05f});
    if (s.targetCovered) {
      // The more polygons the object has, the likelier a throw behind it.
      const float n = float(s.targetCover.polygons.size());
      candidates.push_back({c_tacticThrowAtCover, 1.0f - 1.0f / (2.0f * n * n + 1.0f)});
    }
    Vec3 toward = s.target.position - s.own.position;
    if (s.distance > 0.0f) toward = toward * (1.0f / s.distance);
    if (s.target.stateBot || world.isTrajectoryFree(bot, s.own.eye, s.target.position - toward * 5.0f))
      candidates.push_back({c_tacticThrowFromApproach, 0.5f});
  }
  if (s.own.mobile && none && s.ownCovered) {
    // The taller the bot's cover, the likelier it hides behind it.
    const float size = s.ownCover.height;
    const int32_t n = counts[c_tacticCoverAtSelf];
    const float p = 1.0f - 1.0f / (size * size + 1.0f);
    candidates.push_back({c_tacticCoverAtSelf, n > 0 ? p / float(n) : p});
  }
  if (s.own.mobile && none && s.targetCovered) {
    const int32_t n = counts[c_tacticCoverAtTarget];
    candidates.push_back({c_tacticCoverAtTarget, n > 0 ? 0.4f / float(n) : 0.4f});
  }
  if (s.own.mobile && !s.visible && none && s.distance > 1.0f) {
    const int32_t n = counts[c_tacticCloseIn];
    candidates.push_back({c_tacticCloseIn, n > 0 ? 0.3f / float(n) : 0.3f});
  }
  int32_t chosen = c_tacticNone;
  for (const Candidate& candidate : candidates) {
    if (aiRandomUnit() < candidate.p) {
      chosen = candidate.tactic;
      break;
    }
  }
  if (chosen == c_tacticNone && none && !candidates.empty()) chosen = candidates.front().tactic;
  if (chosen != c_tacticNone) {
    tactic.tactic = chosen;
    tactic.phase = 0;
  }
}

namespace {

// The throw at once: one shot of the thrown weapon; the next throw waits 5 to 10 seconds.
void throwOrder(InfantryFireOrder& order, InfantryFireTactic& tactic, int32_t weapon, float now) {
  order.weaponIndex = weapon;
  order.burstLength = 1;
  order.move = false;
  order.lineOfFire = false;
  tactic.phaseStart = now;
  tactic.phaseDuration = BBPFireInfantery::throwPause();
  tactic.firingStart = now;
  tactic.phase = 3;
}

}  // namespace

bool BBPFireInfantery::fillOrder(Bot& bot, const Situation& s, bool advance, InfantryFireOrder& order) {
  InfantryFireTactic& tactic = *s.tactic;
  IInfantryFireScene& world = scene();
  const auto startFiring = [&](int32_t weapon) {
    tactic.startPosition = s.own.position;
    tactic.startShotCount = world.shotCount(bot, weapon);
  };
  switch (tactic.tactic) {
    case c_tacticFire: {
      const AIWeaponTemplate* weapon = templateAt(s.own.weapons, s.primary);
      if (!weapon) return false;
      if (tactic.phase == 2) {
        if (s.distance > weapon->minRange + 1.0f) {
          tactic.phase = 0;
          return false;
        }
      } else if (tactic.phase == 0 || (tactic.phase == 1 && advance)) {
        order.weaponIndex = s.primary;
        order.burstLength = randomBurst(*weapon);
        order.engage = s.own.mobile;
        order.lineOfFire = true;
        order.moveWhileFiring = s.moveWhileFiring;
        order.move = false;
        order.aimAtPoint = false;
        order.position = s.own.position;
        startFiring(s.primary);
        tactic.firingStart = s.now;
        tactic.phase = 3;
      } else {
        return true;
      }
      // Too close for the weapon: walk back, keeping the aim on the target.
      const float backOff = 2.0f * weapon->minRange + 5.0f;
      if (s.own.mobile && s.distance * s.distance < (weapon->minRange + 1.0f) * (weapon->minRange + 1.0f)) {
        if (tactic.phase != 2 || squaredDistance(s.own.position, tactic.backOffPoint) >= 0.75f * backOff)
          tactic.backOffPoint = positionAway(bot, s.own, s.target.position, backOff);
        order.move = true;
        order.engage = false;
        order.position = tactic.backOffPoint;
        order.aimAtPoint = true;
        order.aimPoint = s.target.position;
        order.wrapperFlag = true;
        tactic.phase = 2;
      }
      return true;
    }
    case c_tacticThrow:
      if (tactic.phase != 0) return true;
      order.engage = s.own.mobile;
      order.moveWhileFiring = s.moveWhileFiring;
      order.aimAtPoint = false;
      order.position = s.own.position;
      startFiring(s.throwable);
      throwOrder(order, tactic, s.throwable, s.now);
      return true;
    case c_tacticThrowFromApproach: {
      if (tactic.phase == 3 || (tactic.phase == 1 && !advance)) return true;
      const AIWeaponTemplate* weapon = templateAt(s.own.weapons, s.throwable);
      if (!weapon) return false;
      Vec3 u = s.target.position - s.own.position;
      if (s.distance > 0.0f) u = u * (1.0f / s.distance);
      order.aimPoint = s.target.position - u * 10.0f;
      if (tactic.phase == 0 && s.own.mobile) {
        const float h = s.distance - 10.0f;
        Vec3 from, toward;
        bool search = true;
        if (h < weapon->minRange) {
          from = s.own.position - u * (weapon->minRange + 3.0f - h);
          toward = s.own.position;
        } else if (h > weapon->maxRange) {
          from = s.own.position + u * (h + 3.0f - weapon->minRange);
          toward = s.target.position;
        } else {
          search = false;
        }
        Vec2 found;
        if (search && world.findFreePositionOnLine(bot, s.own.searchType, {from.x, from.z}, {toward.x, toward.z}, found)) {
          order.weaponIndex = s.throwable;
          order.burstLength = 0;
          order.move = true;
          order.engage = false;
          order.aimAtPoint = false;
          order.position = {found.x, 0.0f, found.y};
          tactic.phase = 1;
          return true;
        }
      }
      order.engage = false;
      order.moveWhileFiring = false;
      order.aimAtPoint = true;
      order.position = s.own.position;
      startFiring(s.throwable);
      throwOrder(order, tactic, s.throwable, s.now);
      return true;
    }
    case c_tacticThrowAtCover:
    case c_tacticCoverAtTarget:
    case c_tacticCoverAtSelf:
      return fillCoverOrder(bot, s, advance, order);
    case c_tacticCloseIn:
      if (!s.own.mobile) return false;
      if (tactic.phase != 0) return true;
      order.weaponIndex = s.primary >= 0 ? s.primary : s.throwable;
      order.burstLength = 0;
      order.engage = true;
      order.moveWhileFiring = s.moveWhileFiring;
      order.lineOfFire = true;
      order.move = false;
      order.aimAtPoint = false;
      order.position = s.own.position;
      tactic.startPosition = s.own.position;
      tactic.phase = 1;
      return true;
    default:
      order.weaponIndex = -1;
      order.move = false;
      order.lineOfFire = false;
      return false;
  }
}

bool BBPFireInfantery::fillCoverOrder(Bot& bot, const Situation& s, bool advance, InfantryFireOrder& order) {
  InfantryFireTactic& tactic = *s.tactic;
  const int32_t t = tactic.tactic;
  const auto throwAtCover = [&] {
    order.engage = s.own.mobile;
    order.moveWhileFiring = s.moveWhileFiring;
    order.aimAtPoint = true;
    order.aimPoint = tactic.coverBehind;
    order.position = s.own.position;
    tactic.startPosition = s.own.position;
    tactic.startShotCount = scene().shotCount(bot, s.throwable);
    throwOrder(order, tactic, s.throwable, s.now);
    return true;
  };
  if (tactic.phase == 1 && t == c_tacticThrowAtCover && advance) return throwAtCover();
  if (tactic.phase != 0) return true;
  if (t != c_tacticThrowAtCover && !s.own.mobile) return false;

  // Without a cover point or a place to go the tactic ends here: kept at
  // phase 0 it would delete every plan until the target changed.
  const auto giveUp = [&] {
    tactic.tactic = c_tacticNone;
    tactic.phase = 0;
    return false;
  };
  // Tactic 7 hides behind the bot's own object; 3 and 6 go for the target's.
  const bool atSelf = t == c_tacticCoverAtSelf;
  const InfantryCoverView& cover = atSelf ? s.ownCover : s.targetCover;
  if (!(atSelf ? s.ownCovered : s.targetCovered)) return giveUp();
  const int32_t weapon = t == c_tacticThrowAtCover || s.primary < 0 ? s.throwable : s.primary;
  const AIWeaponTemplate* weaponTemplate = templateAt(s.own.weapons, weapon);
  if (!weaponTemplate) return giveUp();
  // Rated from the target: the polygons facing it hide the bot best, those
  // facing the bot bring it nearest the target's cover.
  const int32_t point = rateCoverPoints(cover, s.own.position, s.target.position, weaponTemplate->minRange,
                                        weaponTemplate->maxRange);
  if (point < 0) return giveUp();
  const InfantryCoverPolygon& polygon = cover.polygons[size_t(point)];
  tactic.coverObject = cover.handle;
  tactic.coverPoint = point;
  tactic.coverReference = polygon.reference;
  Vec3 behind;
  const bool hidden = searchBehind(bot, s.own, polygon, behind);
  tactic.coverBehind = hidden ? Vec3{behind.x, s.target.position.y, behind.z} : polygon.reference;
  if (t == c_tacticThrowAtCover && !s.own.mobile) return throwAtCover();

  Vec3 position = behind;
  const bool found =
      atSelf ? hidden
             : searchInFront(bot, s.own, polygon, weaponTemplate->minRange, weaponTemplate->maxRange, position);
  if (!found) return giveUp();
  if (!atSelf) {
    const Vec3 toward{polygon.reference.x - position.x, 0.0f, polygon.reference.z - position.z};
    const float length = std::sqrt(toward.x * toward.x + toward.z * toward.z);
    tactic.direction = length > 0.0f ? toward * (1.0f / length) : Vec3();
  }
  order.weaponIndex = weapon;
  order.burstLength = 0;
  order.move = true;
  order.engage = false;
  order.aimAtPoint = false;
  if (t != c_tacticThrowAtCover) order.moveWhileFiring = false;
  order.lineOfFire = false;
  order.position = position;
  tactic.startPosition = s.own.position;
  tactic.phase = 1;
  return true;
}

bool BBPFireInfantery::keepsPlan(Bot& bot, const InfantryFireOrder& current, const InfantryFireOrder& next,
                                 const Situation& s) const {
  const auto* root = dynamic_cast<const BAPStatement*>(bot.getBotScript());
  if (!root || root->getCreator() != getBehaviourId()) return false;
  if (current.target != next.target || current.weaponIndex != next.weaponIndex ||
      current.moveWhileFiring != next.moveWhileFiring)
    return false;
  if (current.burstLength == 0 && next.burstLength != 0) return false;
  const auto samePoint = [](bool a, bool b, const Vec3& p, const Vec3& q) {
    return a == b && (!a || squaredDistance(p, q) <= 0.25f);
  };
  if (!samePoint(current.aimAtPoint, next.aimAtPoint, current.aimPoint, next.aimPoint)) return false;
  if (!samePoint(current.move, next.move, current.position, next.position)) return false;
  if (current.wrapperFlag != next.wrapperFlag) return false;
  // A fresh order stands at the bot, the running one where the plan moved it
  // (its preferred distance): far apart, the plan goes on; near, the bot has
  // come to that place and the plan is built anew. The same position is the
  // same order: its plan goes on too, or an armed bot would rebuild at every
  // build and start its burst over.
  const AIWeaponTemplate* primary = templateAt(s.own.weapons, s.primary);
  const float moved = squaredDistance(current.position, next.position);
  return !primary || moved <= 0.25f || moved >= 1.55f * primary->minRange + 1.0f;
}

}  // namespace orka::ks::ai
