// The utilities of the change parts: changing to the best object in reach,
// leaving a landing craft, switching between the objects of one vehicle, and
// bailing out of a damaged one.
#include <algorithm>
#include <cmath>

#include "ai/bot/vehicles/VehicleChangeKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"

namespace orka::ks::ai {

namespace {

constexpr float c_uprightCosine = 0.7071f;

float distanceSquared(const tes2::Vec3& a, const tes2::Vec3& b) {
  const tes2::Vec3 d = b - a;
  return tes2::dot(d, d);
}

// The share of a change: 0.5 x best over current on the step curve, times 4.
float changeShare(float best, float current) {
  return curveLookupStep(current != 0.0f ? 0.5f * best / current : 0.5f * best) * 4.0f;
}

float positiveShare(float best, float current) {
  return curveLookupStep(current > 0.0f ? 0.5f * best / current : 0.5f * best) * 4.0f;
}

// A vehicle with a free driver's seat is worth less than one that goes: a
// ground vehicle 0.77, an aircraft 0.5.
float unmannedFactor(const ChangeObject& object) {
  if (!object.movable || object.has(ITNaval)) return 1.0f;
  if (object.has(ITGround)) return 0.77f;
  if (object.has(ITAir)) return 0.5f;
  return 1.0f;
}

// The point 12 m behind the object on the ground (its position for a zero axis).
tes2::Vec3 pointBehind(const ChangeObject& object) {
  tes2::Vec3 forward = object.forward();
  forward.y = 0.0f;
  const float length = std::sqrt(tes2::dot(forward, forward));
  tes2::Vec3 point = object.position;
  if (length > 0.0f) point = point - forward * (12.0f / length);
  point.y = 0.0f;
  return point;
}

}  // namespace

// --- The shared part ---

ChangePart::ChangePart(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                       const UtilityCurve* curve, const float* modifiers)
    : BehaviourPart(id, parameter, std::move(generator), {}, curve, modifiers) {}

void ChangePart::setWorld(IChangeWorld* world) {
  m_world = world;
  if (ChangeGenerator* generator = changeGenerator()) generator->setWorld(world);
}

ChangeGenerator* ChangePart::changeGenerator() const { return dynamic_cast<ChangeGenerator*>(getGenerator()); }

float ChangePart::stand(Bot& bot) {
  BehaviourGenerator* generator = getGenerator();
  setReselect(bot, generator && generator->isReady(bot.getIndex()));
  if (generator) generator->clearReady(bot.getIndex());
  setUtility(bot, 0.0f);
  return 0.0f;
}

void ChangePart::retarget(Bot& bot, AIObjectHandle target) {
  if (getTargetSlot(bot) != int32_t(target)) setReselect(bot, true);
  setTargetSlot(bot, int32_t(target));
}

float ChangePart::leaveFactor(Bot& bot, const ChangeObject& object) {
  return 1.0f - world().radioLevel(bot, object.has(ITNaval) ? RMLocalAbandonShip : RMLocalBailOut);
}

float ChangePart::radioFactor(Bot& bot, const ChangeObject& object) {
  if (object.has(ITSoldier)) return 1.0f;
  return (1.0f + world().radioLevel(bot, RMLocalGetIn)) * leaveFactor(bot, object);
}

bool ChangePart::isUpright(const ChangeObject& object) {
  return tes2::dot(object.up(), world().terrainNormal(object.position.x, object.position.z)) >= c_uprightCosine;
}

bool ChangePart::startInVehicle(Bot& bot, const ScoreContext& context, VehicleStart& out) {
  IChangeWorld& w = world();
  out.own = context.controlled;
  if (!w.describe(out.own, context.side, out.object)) return false;
  out.radio = leaveFactor(bot, out.object);
  out.order = w.orderWeight(bot, getBehaviourId());
  out.first = out.object.isRoot ? out.own : w.rootOf(out.own, context.side);
  return w.describe(out.first, context.side, out.firstObject);
}

// --- Bailing out ---

float BBBailOut::updateUtility(Bot& bot, bool active, float weight) {
  if (!active || lacksGenerator()) return getUtility(bot);
  IChangeWorld& w = world();
  ChangeObject object;
  const float health = w.describe(w.controlledObject(bot), bot.getSide(), object) ? object.health : 1.0f;
  const float order = w.orderWeight(bot, getBehaviourId());
  const float utility = curveLookupPower(100.0f * curveLookupLinear(1.0f - health) * order) * weight;
  setUtility(bot, utility);
  getGenerator()->setReady(bot.getIndex());
  return utility;
}

// --- Changing to anything in reach ---

BBChange::BBChange(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                   const UtilityCurve* curve, const float* modifiers)
    : ChangePart(id, parameter, std::move(generator), curve, modifiers), m_searchTypes(behaviourBotCount(), -1) {
  makeTargetSlots();
}

bool BBChange::isAreaAheadClear(AIObjectHandle candidate, int32_t side) {
  ChangeObject c;
  if (!world().describe(candidate, side, c)) return true;
  const tes2::Vec3 e = c.boxExtents;
  tes2::Mat4 frame = c.transform;
  // The axes made orthonormal again: forward kept, right and up rebuilt from it.
  tes2::Vec3 forward = c.forward();
  tes2::Vec3 up = c.up();
  const float fl = std::sqrt(tes2::dot(forward, forward));
  if (fl > 0.0f) forward = forward * (1.0f / fl);
  tes2::Vec3 right = tes2::cross(up, forward);
  const float rl = std::sqrt(tes2::dot(right, right));
  if (rl > 0.0f) right = right * (1.0f / rl);
  up = tes2::cross(forward, right);
  for (int i = 0; i < 3; ++i) {
    frame.m[size_t(i)] = (&right.x)[i];
    frame.m[size_t(4 + i)] = (&up.x)[i];
    frame.m[size_t(8 + i)] = (&forward.x)[i];
  }
  const tes2::Vec3 minimum{-0.75f * e.z, -0.65f * e.y, 0.6f * e.x};
  const tes2::Vec3 maximum{0.75f * e.z, 0.65f * e.y, 12.0f * e.x};
  return world().countInVolume(frame, minimum, maximum, side, candidate) == 0;
}

bool BBChange::mayLeaveObject(Bot& bot) {
  IChangeWorld& w = world();
  const int32_t s = bot.getSide();
  const AIObjectHandle soldierHandle = w.soldierOf(bot);
  ChangeObject soldier;
  ChangeObject v;
  if (!w.describe(soldierHandle, s, soldier) || !w.describe(w.controlledObject(bot), s, v)) return false;
  if (soldier.movable) {
    if (w.isPositionFree(soldier.vehicleNumber, v.position))
      w.placeSoldier(soldierHandle, v.position);
    else if (!v.noPathfinding && (v.movable || !v.isRoot))
      return false;
  }
  if (!v.movable && v.isRoot) return true;
  std::vector<AIObjectHandle> nearby;
  w.nearbyObjects(bot, nearby);
  for (AIObjectHandle handle : nearby) {
    ChangeObject n;
    if (w.describe(handle, s, n) && n.has(ITScaleRender)) return false;
  }
  return true;
}

float BBChange::keepOnFoot(Bot& bot) {
  IChangeWorld& w = world();
  const int32_t target = getTargetSlot(bot);
  ChangeObject t;
  const BehaviourGenerator* generator = getGenerator();
  if (target != -1 && w.describe(AIObjectHandle(target), bot.getSide(), t) && !w.isOccupied(AIObjectHandle(target)) &&
      generator && generator->isReady(bot.getIndex())) {
    setReselect(bot, false);
    return getUtility(bot);
  }
  return stand(bot);
}

float BBChange::updateUtility(Bot& bot, bool active, float weight) {
  if (!changeGenerator()) return 0.0f;
  return active ? activeUpdate(bot, weight) : inactiveUpdate(bot, weight);
}

float BBChange::inactiveUpdate(Bot& bot, float weight) {
  IChangeWorld& w = world();
  ScoreContext context(w, bot);
  const int32_t s = context.side;
  const AIObjectHandle soldier = w.soldierOf(bot);
  if (!mayLeaveObject(bot)) return stand(bot);
  if (sameObject(soldier, context.controlled)) return keepOnFoot(bot);
  ChangeObject v;
  if (!w.describe(context.controlled, s, v)) return stand(bot);
  float stay = scoreVehicle(context, context.controlled, false) * 1.25f;
  if (!v.isRoot) {
    const AIObjectHandle rootHandle = w.rootOf(context.controlled, s);
    ChangeObject root;
    if (w.describe(rootHandle, s, root) && !w.isOccupied(rootHandle)) stay *= unmannedFactor(root);
  }
  const float leave = scoreVehicle(context, soldier, false);
  if (stay > leave) return keepOnFoot(bot);
  retarget(bot, soldier);
  changeGenerator()->setChangeTarget(soldier, false, bot);
  const float utility = changeShare(leave, stay) * weight;
  setUtility(bot, utility);
  return utility;
}

float BBChange::activeUpdate(Bot& bot, float weight) {
  IChangeWorld& w = world();
  ScoreContext context(w, bot);
  const int32_t s = context.side;
  const AIObjectHandle own = context.controlled;
  const AIObjectHandle soldierHandle = w.soldierOf(bot);
  ChangeObject v;
  if (!w.describe(own, s, v)) return stand(bot);
  if (!v.has(ITSoldier) && !mayLeaveObject(bot)) return stand(bot);

  // The own vehicle.
  const AIObjectHandle rootHandle = v.isRoot ? own : w.rootOf(own, s);
  ChangeObject root;
  if (!w.describe(rootHandle, s, root)) return stand(bot);
  int32_t searchType = -1;
  float current = 0.0f;
  bool currentKnown = false;
  float rootValue = 0.0f;
  if (sameObject(rootHandle, own)) {
    rootValue = scoreVehicle(context, rootHandle, false) * 1.25f;
    current = rootValue;
    currentKnown = true;
    if (root.movable) searchType = root.vehicleNumber;
  } else {
    rootValue = scoreVehicle(context, rootHandle, true);
  }
  if (int32_t* remembered = m_searchTypes.at(bot.getIndex())) *remembered = searchType;
  float best = 0.0f;
  AIObjectHandle bestHandle = rootHandle;
  const bool rootUpset = !root.has(ITAir) && !v.has(ITSoldier) && !isUpright(root);
  if (!rootUpset) {
    best = rootValue * radioFactor(bot, root);
    // Its positions.
    float f2 = 1.0f;
    if (sameObject(rootHandle, own) || !w.isOccupied(rootHandle)) f2 = unmannedFactor(root);
    const float rootRadio = radioFactor(bot, root);
    std::vector<AIObjectHandle> linked;
    w.linkedObjects(rootHandle, s, linked);
    for (AIObjectHandle handle : linked) {
      float value = 0.0f;
      if (sameObject(handle, own)) {
        value = scoreVehicle(context, handle, false) * 1.25f * f2 * rootRadio;
        current = value;
        currentKnown = true;
      } else {
        value = scoreVehicle(context, handle, true) * f2 * rootRadio;
      }
      if (value > best) {
        best = value;
        bestHandle = handle;
      }
    }
    // A position its root does not list has nothing to be compared with.
    if (!currentKnown) return stand(bot);
  }

  // Getting out.
  bool leaving = false;
  ChangeObject soldier;
  const bool hasSoldier = w.describe(soldierHandle, s, soldier);
  if (!sameObject(soldierHandle, own)) {
    const float leave = scoreVehicle(context, soldierHandle, false);
    if (best < leave) {
      best = leave;
      bestHandle = soldierHandle;
      leaving = true;
    }
  } else if (searchType >= 0 && !v.has(ITAir) && !w.isPositionFree(searchType, v.position)) {
    best = 0.0f;
  }

  const float order = w.orderWeight(bot, getBehaviourId());

  // The candidates in reach.
  if (!leaving) {
    const float radius = w.candidates(bot, v.position, m_candidates);
    for (AIObjectHandle handle : m_candidates) {
      ChangeObject c;
      if (!w.describe(handle, s, c)) continue;
      if (c.side != s && w.isAnyOccupantMatching(handle, s)) continue;
      // The game seats nobody in a vehicle of another team, and one whose
      // template or spawner keeps its team stays so while empty: a bot that
      // chose it would stand beside it for good.
      if (c.seatedTeam != 0 && c.seatedTeam != s) continue;
      if (c.movable && !c.has(ITAir) && !c.has(ITSoldier) && !isUpright(c)) continue;
      const float d2 = distanceSquared(v.position, c.position);
      const float distance = candidateDistanceFactor(radius, d2);
      bool reached = false;
      if (searchType < 0) {
        reached = hasSoldier && w.isPositionFree(soldier.vehicleNumber, c.position);
      } else if (c.noPathfinding) {
        tes2::Vec3 free;
        reached = w.findFreePositionOnLine(searchType, pointBehind(c), c.position, free);
      } else {
        reached = d2 <= 144.0f || w.isPositionFree(searchType, c.position);
      }
      if (reached && c.movable && !c.has(ITAir)) reached = w.isPositionFree(c.vehicleNumber, c.position);
      if (!reached) continue;
      const float radio = radioFactor(bot, c);
      const float value = scoreVehicle(context, handle, true) * distance * radio;
      if (value > best && (!c.has(ITAir) || isAreaAheadClear(handle, s))) {
        best = value;
        bestHandle = handle;
      }
      const float f3 = w.isOccupied(handle) ? 1.0f : unmannedFactor(c);
      std::vector<AIObjectHandle> linked;
      w.linkedObjects(handle, s, linked);
      for (AIObjectHandle seat : linked) {
        const float seatValue = scoreVehicle(context, seat, true) * radio * distance * f3;
        if (seatValue > best) {
          best = seatValue;
          bestHandle = seat;
        }
      }
    }
  }

  if (sameObject(bestHandle, own)) return stand(bot);
  retarget(bot, bestHandle);
  const AIObjectHandle bestRoot = w.rootOf(bestHandle, s);
  changeGenerator()->setChangeTarget(bestHandle, bestRoot != c_noAIObjectHandle && bestRoot == rootHandle, bot);
  // A bot that has just changed is slow to change again.
  const float settled = float(std::min(1.0, (w.now() - w.takeOverTime(bot)) * 0.1));
  float utility = changeShare(best, current) * settled * order * weight;
  if (leaving) utility *= 2.0f;
  setUtility(bot, utility);
  return utility;
}

// --- Leaving a landing craft ---

BBChangeLandingCraft::BBChangeLandingCraft(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                                           const UtilityCurve* curve, const float* modifiers)
    : ChangePart(id, parameter, std::move(generator), curve, modifiers) {
  makeTargetSlots();
}

float BBChangeLandingCraft::updateUtility(Bot& bot, bool active, float /*weight*/) {
  if (!changeGenerator()) return 0.0f;
  if (!active) return stand(bot);
  IChangeWorld& w = world();
  ScoreContext context(w, bot);
  const int32_t s = context.side;
  VehicleStart start;
  if (!startInVehicle(bot, context, start)) return stand(bot);
  const AIObjectHandle own = start.own;
  const AIObjectHandle firstHandle = start.first;
  const ChangeObject& f = start.object;
  const ChangeObject& u = start.firstObject;
  const float radio = start.radio;
  const float order = start.order;
  // Factors for the own object, a root and a position.
  float factors[3] = {1.0f, 1.0f, 0.25f};
  if (!f.isRoot) {
    if (w.isOccupied(firstHandle)) {
      factors[1] = 0.25f;
    } else if (f.has(ITNaval)) {
      factors[0] = 0.5f;
    } else if (f.has(ITGround)) {
      factors[0] = 0.25f;
    } else if (f.has(ITAir)) {
      factors[0] = 0.25f;
      factors[1] = 1.5f;
    } else {
      return stand(bot);
    }
  }
  std::vector<AIObjectHandle> scored;
  w.linkedObjects(firstHandle, s, scored);
  scored.insert(scored.begin(), firstHandle);
  float best = 0.0f;
  float current = 0.0f;
  AIObjectHandle bestHandle = own;
  for (AIObjectHandle handle : scored) {
    ChangeObject c;
    if (!w.describe(handle, s, c)) continue;
    const bool isOwn = sameObject(handle, own);
    const float factor = isOwn ? factors[0] : c.isRoot ? factors[1] : factors[2];
    const float value = factor * scoreVehicle(context, handle, !isOwn) * order * radio;
    if (isOwn) current = value;
    if (value > best) {
      best = value;
      bestHandle = handle;
    }
  }

  // At the beach, or capsized: out, wherever.
  bool upright = true;
  if (!u.has(ITAir) && !u.has(ITSoldier)) {
    const float x = f.position.x;
    const float z = f.position.z;
    if (w.terrainHeight(x, z) + 2.0f < w.waterLevel(x, z))
      upright = u.up().y >= c_uprightCosine;
    else
      upright = tes2::dot(u.up(), w.terrainNormal(x, z)) >= c_uprightCosine;
  }
  bool landed = w.isInLandingZone(u.position);
  if (landed && !u.has(ITAir)) landed = u.hasHealth && u.health > 0.0f && u.speed < 2.0f;
  ChangeObject soldier;
  if (landed && w.describe(w.soldierOf(bot), s, soldier) && soldier.movable)
    landed = w.isPositionFree(soldier.vehicleNumber, f.position);
  if (landed || !upright) {
    if (getTargetSlot(bot) != -1) setReselect(bot, true);
    setTargetSlot(bot, -1);
    changeGenerator()->setChangeTarget(bestHandle, false, bot);
    bot.resetControls(true, true, true);
    if (sameObject(firstHandle, own) && w.isControllerIdle(own)) w.stopController(own, s);
    setUtility(bot, 4.0f);
    return 4.0f;
  }
  if (sameObject(bestHandle, own)) {
    stand(bot);
    setTargetSlot(bot, -1);
    return 0.0f;
  }
  retarget(bot, bestHandle);
  changeGenerator()->setChangeTarget(bestHandle, true, bot);
  const float utility = sameObject(w.lastVehicle(bot), own) ? 6.0f : positiveShare(best, current);
  setUtility(bot, utility);
  return utility;
}

// --- Switching within the vehicle ---

BBChangeTeleport::BBChangeTeleport(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                                   const UtilityCurve* curve, const float* modifiers)
    : ChangePart(id, parameter, std::move(generator), curve, modifiers) {
  makeTargetSlots();
}

float BBChangeTeleport::updateUtility(Bot& bot, bool active, float /*weight*/) {
  if (!changeGenerator()) return 0.0f;
  if (!active) return stand(bot);
  IChangeWorld& w = world();
  ScoreContext context(w, bot);
  const int32_t s = context.side;
  VehicleStart start;
  if (!startInVehicle(bot, context, start)) return stand(bot);
  const AIObjectHandle own = start.own;
  const AIObjectHandle firstHandle = start.first;
  const ChangeObject& p = start.object;
  const float radio = start.radio;
  const float order = start.order;
  // Factors for the first object (a position's root), the own object and the other positions.
  float fQ = 1.0f;
  float fP = 1.0f;
  float fR = 0.5f;
  if (!p.isRoot && !w.isOccupied(firstHandle)) {
    if (p.has(ITNaval)) {
      fP = 0.5f;
      fR = 0.65f;
    } else if (p.has(ITGround)) {
      fP = 0.5f;
      fR = 0.7f;
    } else if (p.has(ITAir)) {
      fQ = 1.5f;
      fP = 0.5f;
    } else {
      return stand(bot);
    }
  } else if (!p.isRoot) {
    fQ = 0.5f;
  }
  float current = radio * scoreVehicle(context, firstHandle, !p.isRoot) * (p.isRoot ? fP : fQ * order);
  float best = current;
  // The first object's value stands under its own handle: under the own one, a
  // bot at a position whose root was worth most stayed, and never got back.
  AIObjectHandle bestHandle = firstHandle;
  std::vector<AIObjectHandle> linked;
  w.linkedObjects(firstHandle, s, linked);
  for (AIObjectHandle handle : linked) {
    const bool isOwn = sameObject(handle, own);
    const float value = radio * scoreVehicle(context, handle, !isOwn) * (isOwn ? fP : fR * order);
    if (isOwn) current = value;
    if (value > best) {
      best = value;
      bestHandle = handle;
    }
  }

  if (sameObject(bestHandle, own)) {
    float utility = 0.0f;
    if (sameObject(w.lastVehicle(bot), own))
      utility = 6.0f;
    else if (context.weights.combat < 0.05f && w.hasStateValue(bot))
      utility = 2.0f;
    if (utility == 0.0f) {
      stand(bot);
      setTargetSlot(bot, -1);
      return 0.0f;
    }
    if (getTargetSlot(bot) != -1) setReselect(bot, true);
    setTargetSlot(bot, -1);
    changeGenerator()->setChangeTarget(bestHandle, false, bot);
    setUtility(bot, utility);
    return utility;
  }
  retarget(bot, bestHandle);
  changeGenerator()->setChangeTarget(bestHandle, true, bot);
  const float utility = positiveShare(best, current);
  setUtility(bot, utility);
  return utility;
}

}  // namespace orka::ks::ai
