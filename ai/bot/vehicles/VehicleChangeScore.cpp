// The object score of the change parts: how much a bot would be worth in a
// candidate object, from its mobility and its firepower against what the
// bot's side faces, weighted by the bot's recent movement and fire levels.
#include <algorithm>
#include <cmath>

#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/vehicles/VehicleChange.h"

namespace orka::ks::ai {

namespace {

// Scores fall back to full over this many seconds after a change.
constexpr double c_recentChange = 15.0;
constexpr double c_perRecentSecond = 0.06667;

void addScaled(CombatTable& to, const CombatTable& from, float factor) {
  for (int t = 0; t < c_combatTypeCount; ++t) to[size_t(t)] += factor * from[size_t(t)];
}

}  // namespace

ChangeWeights changeWeights(float p, float q) {
  if (p > 0.0f && q > 0.0f) return {q / (p + q), p / (p + q)};
  if (p > 0.0f) return {0.0f, 1.0f};
  if (q > 0.0f) return {1.0f, 0.0f};
  return {0.5f, 0.5f};
}

float heatFactor(float heat) { return heat <= 0.95f ? 1.0f : 1.0f - (heat - 0.95f) * 20.0f; }

float candidateDistanceFactor(float radius, float distanceSquared) {
  const float squared = radius * radius;
  return squared > 0.0f ? std::min(0.5f, (squared - distanceSquared) / squared) + 0.5f : 1.0f;
}

ScoreContext::ScoreContext(IChangeWorld& w, Bot& b)
    : world(w), bot(b), side(b.getSide()), controlled(w.controlledObject(b)),
      weights(changeWeights(w.moveLevel(b), w.utilityLevel(b))) {
  w.enemyTables(b, enemyStrength, enemyPresence);
}

float mobilityValue(ScoreContext& context, AIObjectHandle candidate, bool isOther) {
  IChangeWorld& world = context.world;
  ChangeObject c;
  if (!world.describe(candidate, context.side, c)) return 0.0f;
  if (c.isRoot) return c.movable ? c.maxSpeed * 4.0f * heatFactor(c.engineHeat) : 0.0f;
  const AIObjectHandle rootHandle = world.rootOf(candidate, context.side);
  ChangeObject root;
  if (!world.describe(rootHandle, context.side, root) || !root.movable) return 0.0f;
  if ((isOther && sameObject(rootHandle, context.controlled)) || !world.isOccupied(rootHandle)) return 0.0f;
  // A vehicle driven by a bot sent elsewhere carries the position less far where this bot wants.
  float k = 4.0f;
  if (Bot* driver = world.driverOf(rootHandle))
    if (driver != &context.bot && world.assignedArea(*driver) != world.assignedArea(context.bot)) k = 2.5f;
  return root.maxSpeed * k * heatFactor(root.engineHeat);
}

float combatValue(ScoreContext& context, AIObjectHandle candidate, bool isOther) {
  IChangeWorld& world = context.world;
  const int32_t s = context.side;
  ChangeObject c;
  if (!world.describe(candidate, s, c)) return 0.0f;
  const bool ownLeft = isOther && sameObject(candidate, context.controlled);
  CombatTable fire{};
  if (!ownLeft) fire = c.strength;

  // What the occupied positions around it add.
  std::vector<AIObjectHandle> linked;
  bool mobile = false;
  bool blind = true;
  auto counts = [&](AIObjectHandle handle) {
    return handle != candidate && !(isOther && sameObject(handle, context.controlled)) && world.isOccupied(handle);
  };
  if (c.isRoot) {
    world.linkedObjects(candidate, s, linked);
    const float factor = c.has(ITAir) ? 0.4f : 0.9f;
    for (AIObjectHandle handle : linked) {
      ChangeObject l;
      if (counts(handle) && world.describe(handle, s, l)) addScaled(fire, l.strength, factor);
    }
    mobile = c.movable;
    blind = !mobile;
  } else {
    const AIObjectHandle rootHandle = world.rootOf(candidate, s);
    ChangeObject root;
    if (world.describe(rootHandle, s, root)) {
      if (counts(rootHandle)) addScaled(fire, root.strength, 0.4f);
      world.linkedObjects(rootHandle, s, linked);
      for (AIObjectHandle handle : linked) {
        ChangeObject l;
        if (counts(handle) && world.describe(handle, s, l)) addScaled(fire, l.strength, 0.4f);
      }
      if (root.hasUnit && !sameObject(rootHandle, context.controlled) && world.isOccupied(rootHandle)) {
        mobile = root.movable;
        blind = false;
      }
    }
  }

  const int32_t cType = std::clamp(c.combatType, 0, c_combatTypeCount - 1);
  int32_t sType = cType;
  if (c.exposedSoldier) {
    ChangeObject soldier;
    if (world.describe(world.soldierOf(context.bot), s, soldier))
      sType = std::clamp(soldier.combatType, 0, c_combatTypeCount - 1);
  }
  auto threatOf = [&](const ChangeObject& e) {
    return std::max(e.strength[size_t(cType)], e.strength[size_t(sType)]);
  };

  std::vector<AIObjectHandle> known;
  world.knownObjects(context.bot, known);
  if (!known.empty()) {
    float best = 0.0f;
    bool found = false;
    for (AIObjectHandle handle : known) {
      ChangeObject e;
      if (!world.describe(handle, s, e) || !e.hasUnit) continue;
      ChangeObject health = e;
      if (!e.isRoot && !world.describe(world.rootOf(handle, s), s, health)) continue;
      if (!health.hasHealth) continue;
      const int32_t t = std::clamp(health.combatType, 0, c_combatTypeCount - 1);
      bool inside = false;
      if (!mobile) {
        tes2::Vec3 direction = e.position - c.position;
        const float squared = tes2::dot(direction, direction);
        if (squared >= 1.0f / 8388608.0f) {
          direction = direction * (1.0f / std::sqrt(squared));
          inside = world.isWithinRotationLimits(candidate, direction);
        }
        if (inside) blind = false;
      }
      if ((mobile || inside) && fire[size_t(t)] < 0.0f) {
        found = true;
        best = threatOf(e);
      } else if (fire[size_t(t)] == 0.0f) {
        best = std::max(best, threatOf(e));
      }
    }
    if (blind) return 0.0f;
    if (found) return -best;
  } else if (!mobile) {
    if (!c.hasArmament) return 0.0f;
    if (!world.anyObjectNear(context.bot, c.maxRange)) {
      // Nothing in reach: a gun that faces a neighbouring front is worth holding.
      std::vector<tes2::Vec2> directions;
      world.neighbourDirections(context.bot, s, directions);
      for (const tes2::Vec2& d : directions) {
        const float length = std::hypot(d.x, d.y);
        if (length == 0.0f) continue;
        if (world.isWithinRotationLimits(candidate, {d.x / length, 0.0f, d.y / length})) return 5.0f;
      }
    }
  }

  float wanted = 0.0f;
  float largest = 0.0f;
  for (int t = 0; t < c_combatTypeCount; ++t) {
    const float squared = fire[size_t(t)] * fire[size_t(t)];
    largest = std::max(largest, squared);
    if (context.enemyPresence[size_t(t)] > 0.0f) wanted = std::max(wanted, squared);
  }
  if (wanted > 0.0f) {
    float against = context.enemyStrength[size_t(cType)];
    if (c.exposedSoldier) against = std::max(against, context.enemyStrength[size_t(sType)]);
    return wanted - against;
  }
  return 0.5f * largest;
}

float scoreVehicle(ScoreContext& context, AIObjectHandle candidate, bool isOther) {
  IChangeWorld& world = context.world;
  const int32_t s = context.side;
  ChangeObject c;
  if (!world.describe(candidate, s, c)) return 0.0f;
  if (isOther && world.isOccupied(candidate)) {
    const int32_t t = world.occupantSide(candidate);
    if (t == 0 || t == s) return 0.0f;
  }
  const AIObjectHandle rootHandle = c.isRoot ? candidate : world.rootOf(candidate, s);
  ChangeObject root;
  // An aircraft whose engine has overheated goes nowhere.
  if (world.describe(rootHandle, s, root) && root.movable && root.has(ITAir) && root.engineHeat >= 1.0f) return 0.0f;

  const float combat = combatValue(context, candidate, isOther);
  const float mobility = mobilityValue(context, candidate, isOther);
  float score = curveLookupLinear(c.health) * (mobility * context.weights.mobility +
                                               combat * (context.weights.combat + 0.15f)) +
                c.baseTemperature;

  // A bot that just left an object, or an object that was just left, is slow to be taken again.
  const double now = world.now();
  const double sinceLeft = now - world.lastVehicleTime(context.bot);
  if (sinceLeft < c_recentChange) {
    if (sameObject(candidate, world.lastVehicle(context.bot))) score *= float(sinceLeft * c_perRecentSecond);
  } else {
    world.clearLastVehicle(context.bot);
  }
  if (c.side == s) {
    const double sinceUnit = now - c.unitTime;
    if (sinceUnit < c_recentChange) score *= float(sinceUnit * c_perRecentSecond);
  }
  return score;
}

}  // namespace orka::ks::ai
