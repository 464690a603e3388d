// The take-cover parts: a ground vehicle, a soldier and an aircraft weigh
// the threats around them; the first two choose a cover object and hand
// threat and cover to their generator.
#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/behaviour/TakeCover.h"

namespace orka::ks::ai {

using tes2::Vec2;
using tes2::Vec3;

namespace {

constexpr float c_unitTolerance = 1.192093e-07f;

float distance3(const Vec3& a, const Vec3& b) { return std::sqrt((a - b).lengthSquared()); }

Vec3 unit3(const Vec3& v) {
  const float squared = v.lengthSquared();
  if (std::fabs(squared - 1.0f) < c_unitTolerance) return v;
  if (squared < c_unitTolerance) return {};
  const float length = std::sqrt(squared);
  return {v.x / length, v.y / length, v.z / length};
}

// A ratio clamped to [0, 1]; a size of 0 on our side counts as fully covered.
float clampedRatio(float value, float base) {
  if (!(base > 0.0f)) return value > 0.0f ? 1.0f : 0.0f;
  return std::clamp(value / base, 0.0f, 1.0f);
}

float widthOf(const Vec3& boxMin, const Vec3& boxMax) {
  return std::max(boxMax.x - boxMin.x, boxMax.z - boxMin.z);
}

float dangerValue(const DangerNote& note, int32_t type) {
  return note.values && type >= 0 && type < 6 ? note.values[type] : 0.0f;
}

float strengthOf(const CoverStrengths& strength, int32_t type) {
  return type >= 0 && type < 6 ? strength[size_t(type)] : 0.0f;
}

// Counts the objects the bot's order names as the weighing meets them: at
// most as many boosts as the order names.
struct OrderBoosts {
  const CoverOrderView& order;
  size_t given = 0;
  float factor(AIObjectHandle handle) {
    if (!order.active || given >= order.targets.size()) return 1.0f;
    if (std::find(order.targets.begin(), order.targets.end(), handle) == order.targets.end()) return 1.0f;
    ++given;
    return order.weight;
  }
};

struct Sectors {
  float sums[8] = {};
  float maxima[8] = {};
  BehaviourTarget candidates[8];
  void add(int32_t a, int32_t b, float w, const BehaviourTarget& target) {
    for (int32_t s : {a, b}) {
      sums[s] += w;
      if (maxima[s] < w) {
        maxima[s] = w;
        candidates[s] = target;
      }
    }
  }
  // The lowest sector of the largest sum above 0; -1 when none.
  int32_t strongest() const {
    int32_t best = -1;
    float bestSum = 0.0f;
    for (int32_t s = 0; s < 8; ++s)
      if (sums[s] > bestSum) {
        bestSum = sums[s];
        best = s;
      }
    return best;
  }
};

}  // namespace

Vec2 coverUnit2(float x, float z) {
  const float squared = x * x + z * z;
  if (std::fabs(squared - 1.0f) < c_unitTolerance) return {x, z};
  if (squared < c_unitTolerance) return {};
  const float length = std::sqrt(squared);
  return {x / length, z / length};
}

void vehicleCoverSectors(const Vec3& d, int32_t& quadrant, int32_t& diagonal) {
  if (d.z >= 0.0f)
    quadrant = d.x < 0.0f ? 0 : 1;
  else
    quadrant = d.x >= 0.0f ? 2 : 3;
  const float u = 0.70710677f * (d.x + d.z);
  const float v = 0.70710677f * (d.x - d.z);
  if (u >= 0.0f)
    diagonal = v < 0.0f ? 4 : 5;
  else
    diagonal = v >= 0.0f ? 6 : 7;
}

void infantryCoverSectors(const Vec3& d, int32_t& diagonal, int32_t& axis) {
  const float b = 0.70710677f * (d.x + d.z);
  const float a = 0.70710677f * (d.x - d.z);
  if (b >= 0.0f)
    diagonal = a < 0.0f ? 0 : 2;
  else
    diagonal = a >= 0.0f ? 1 : 3;
  if (d.z >= 0.0f)
    axis = d.x < 0.0f ? 7 : 4;
  else
    axis = d.x >= 0.0f ? 6 : 5;
}

// --- The threat reference ---

bool BehaviourTarget::getPosition(ITakeCoverScene& scene, Bot& bot, Vec3& out) const {
  if (m_kind == c_position) {
    if (!m_record) return false;
    out = m_record->source;
    return true;
  }
  if (m_kind != c_object) return false;
  CoverObjectView view;
  if (!scene.describe(bot, m_handle, view)) return false;
  out = view.position;
  return true;
}

bool BehaviourTarget::equals(const BehaviourTarget& other) const {
  if (m_kind != other.m_kind) return false;
  if (m_kind == c_position) return m_record && m_record == other.m_record;
  if (m_kind == c_object) return m_handle != c_noAIObjectHandle && m_handle == other.m_handle;
  return false;
}

// --- What the two parts share ---

CoverPartBase::CoverPartBase(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                             KindList kindList, const UtilityCurve* curve, const float* modifiers)
    : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers),
      m_threats(behaviourBotCount(), BehaviourTarget()) {
  makeTargetSlots();
}

BehaviourTarget CoverPartBase::getThreat(const Bot& bot) const {
  const BehaviourTarget* threat = m_threats.at(bot.getIndex());
  return threat ? *threat : BehaviourTarget();
}

bool CoverPartBase::answeredBeforeWeighing(Bot& bot, bool active, float& answer) {
  auto* generator = dynamic_cast<CoverGeneratorBase*>(getGenerator());
  const int32_t index = bot.getIndex();
  answer = 0.0f;
  if (!generator || !m_threats.at(index)) {
    setUtility(bot, 0.0f);
    return true;
  }
  if (active) return false;
  setReselect(bot, false);
  if (generator->isReady(index)) {
    answer = getUtility(bot);
    return true;
  }
  setUtility(bot, 0.0f);
  return true;
}

// --- Ground vehicles ---

void BBTakeCover::resetForBot(Bot& bot) {
  BehaviourPart::resetForBot(bot);
  if (BehaviourTarget* threat = m_threats.at(bot.getIndex())) *threat = BehaviourTarget();
}

float BBTakeCover::stop(Bot& bot) {
  if (BehaviourGenerator* generator = getGenerator()) generator->clearReady(bot.getIndex());
  setReselect(bot, false);
  setUtility(bot, 0.0f);
  return 0.0f;
}

float BBTakeCover::updateUtility(Bot& bot, bool active, float weight) {
  if (float answer = 0.0f; answeredBeforeWeighing(bot, active, answer)) return answer;
  auto* generator = dynamic_cast<CoverGeneratorBase*>(getGenerator());
  const int32_t index = bot.getIndex();
  BehaviourTarget* current = m_threats.at(index);
  ITakeCoverScene& world = scene();
  CoverOwnView own;
  if (!world.describeOwn(bot, own)) return stop(bot);
  std::vector<const DangerNote*> dangers;
  std::vector<CoverKnownEntry> known;
  world.dangerMemory(bot, dangers);
  world.knownObjects(bot, known);
  if (dangers.empty() && known.empty()) return stop(bot);

  const float now = world.now();
  const int32_t k = own.strengthType;
  const Vec3 P = own.position;
  const CoverOrderView order = world.order(bot, getBehaviourId());
  OrderBoosts boosts{order};
  Sectors sectors;
  float total = 0.0f;
  for (const DangerNote* note : dangers) {
    if (!note) continue;
    float w = dangerValue(*note, k) / ((now - note->time) * note->decay + 1.0f);
    if ((note->strong & 0xff) == 0) w *= 0.8f;
    int32_t a = 0, b = 0;
    vehicleCoverSectors(note->source - P, a, b);
    sectors.add(a, b, w, BehaviourTarget::ofRecord(note));
    total += w;
  }
  for (const CoverKnownEntry& entry : known) {
    CoverObjectView x;
    if (!world.describe(bot, entry.handle, x)) continue;
    if (x.side == own.side || !x.occupantMatching || !x.hasUnit) continue;
    float L = std::max(distance3(P, x.position), 5.0f);
    if (own.vehicleAdapter && x.vehicleAdapter == own.vehicleAdapter) L *= 0.5f;
    // The last member of the crew walk gives the weight.
    float w = strengthOf(x.strength, k) / L * boosts.factor(entry.handle);
    for (const CoverCrewMember& member : x.occupants)
      w = (member.hasUnit ? strengthOf(member.strength, k) : 0.0f) / L * boosts.factor(member.handle);
    int32_t a = 0, b = 0;
    vehicleCoverSectors(x.position - P, a, b);
    sectors.add(a, b, w, BehaviourTarget::ofObject(entry.handle));
    total += w;
  }
  m_last = {total, 0.0f, 1.0f, -1};

  float score = total;
  Vec3 coverPoint;
  AIObjectHandle cover = c_noAIObjectHandle;
  if (total > 0.0f) {
    const int32_t sector = sectors.strongest();
    m_last.sector = sector;
    if (sector < 0) {
      *current = BehaviourTarget();
      return stop(bot);
    }
    *current = sectors.candidates[sector];
    const AIObjectAdapter* threatVehicle = nullptr;
    if (current->isObject()) {
      CoverObjectView threat;
      if (world.describe(bot, current->getHandle(), threat)) threatVehicle = threat.vehicleAdapter;
    }
    Vec3 T;
    if (!current->getPosition(world, bot, T)) {
      *current = BehaviourTarget();
      return stop(bot);
    }
    const float W = widthOf(own.boxMin, own.boxMax);
    const float H = own.boxMax.y - own.boxMin.y;
    std::vector<AIObjectHandle> candidates;
    world.coverCandidates(bot, own, candidates);
    float best = 0.0f, m = 1.0f;
    for (AIObjectHandle handle : candidates) {
      CoverObjectView c;
      if (!world.describe(bot, handle, c) || !c.coverParts) continue;
      if (threatVehicle && c.adapter == threatVehicle) continue;
      const Vec2 dir = coverUnit2(c.position.x - T.x, c.position.z - T.z);
      const float r = c.radius;
      const Vec2 A{c.position.x + 0.75f * r * dir.x, c.position.z + 0.75f * r * dir.y};
      const Vec2 B{c.position.x + 3.0f * r * dir.x, c.position.z + 3.0f * r * dir.y};
      Vec2 found;
      if (!world.findFreePositionOnLine(bot, own.searchType, A, B, found)) continue;
      const float s = clampedRatio(0.2f * widthOf(c.boxMin, c.boxMax), W);
      const float h = clampedRatio(0.5f * (c.boxMax.y - c.boxMin.y), H);
      float q = (0.25f * s + 0.75f * h) * distance3(P, c.position);
      if (!c.polygons.empty()) q *= 0.1f;
      // A candidate the bot stands on, or of no size, rates nothing.
      if (!(q > 0.0f)) continue;
      const float v = c.coverValue / q * boosts.factor(handle);
      if (v > best) {
        best = v;
        cover = handle;
        coverPoint = {found.x, 0.0f, found.y};
        setTargetSlot(bot, handle);
        m *= 1.3f;
      } else if (v > 0.0f) {
        m *= 1.0f + 0.3f * v / best;
      }
    }
    m_last.coverFactor = m;
    score = best > 0.0f ? m * total : 0.0f;
  }
  if (order.active && order.targets.empty()) score *= order.weight;
  m_last.score = score;
  if (!(score > 0.0f)) {
    if (total <= 0.0f) *current = BehaviourTarget();
    return stop(bot);
  }
  if (current->isNone()) {
    setReselect(bot, false);
    generator->clearReady(index);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  setReselect(bot, true);
  Vec3 T;
  current->getPosition(world, bot, T);
  if (current->isObject())
    generator->setThreatObject(bot, current->getHandle(), coverPoint, cover);
  else
    generator->setThreatPosition(bot, T, coverPoint, cover);
  // The distance factor is 1 for every distance of 10 or more; kept for its form.
  const float D = std::max(distance3(P, T), 10.0f);
  const float level = world.radioLevel(bot, RMLocalTakeCover);
  const float U = (curveLookupStep(score) * curveLookupLinear(0.1f * D) - 0.19f) * (level + 1.0f) * weight;
  setUtility(bot, U);
  return U;
}

// --- Soldiers ---

float BBTakeCoverInfantry::deactivate(Bot& bot) {
  BehaviourGenerator* generator = getGenerator();
  if (generator && generator->isReady(bot.getIndex())) generator->clearReady(bot.getIndex());
  setReselect(bot, false);
  setUtility(bot, 0.0f);
  if (BehaviourTarget* threat = m_threats.at(bot.getIndex())) *threat = BehaviourTarget();
  return 0.0f;
}

bool BBTakeCoverInfantry::searchCover(Bot& bot, const CoverOwnView& own, const Vec3& T, const AIObjectAdapter* threatVehicle,
                                      bool threatMode, bool areaTest, CoverFound& out) {
  ITakeCoverScene& world = scene();
  const Vec3 P = own.position;
  const float W = widthOf(own.boxMin, own.boxMax);
  const float H = own.boxMax.y - own.boxMin.y;
  Vec2 areaMin, areaMax;
  const bool hasArea = areaTest && world.assignedAreaRect(bot, areaMin, areaMax);
  const float orderWeight = world.order(bot, getBehaviourId()).weight;
  float best = 0.0f, m = 1.0f;
  out = CoverFound();
  std::vector<AIObjectHandle> candidates;
  world.coverCandidates(bot, own, candidates);
  for (AIObjectHandle handle : candidates) {
    CoverObjectView c;
    if (!world.describe(bot, handle, c) || !c.coverParts) continue;
    if (threatVehicle && c.adapter == threatVehicle) continue;
    if (threatMode) {
      const Vec3 a = T - P, b = c.position - P;
      const float bLength = std::sqrt(b.lengthSquared());
      if (dot(a, b) / bLength > 0.5f * std::sqrt(a.lengthSquared())) continue;
    }
    Vec3 point;
    float quality = 0.0f;
    float areaFactor = 1.0f;
    bool placed = false;
    for (const InfantryCoverPolygon& polygon : c.polygons) {
      const Vec2 u = coverUnit2(-polygon.normal.x, -polygon.normal.z);
      const Vec2 from{polygon.reference.x + 0.5f * u.x, polygon.reference.z + 0.5f * u.y};
      const Vec2 to{polygon.reference.x + 2.0f * u.x, polygon.reference.z + 2.0f * u.y};
      Vec2 found;
      if (!world.findFreePositionOnLine(bot, own.searchType, from, to, found)) continue;
      point = {found.x, 0.0f, found.y};
      quality = float(c.polygons.size()) + 1.0f;
      placed = true;
      break;
    }
    if (!placed) {
      const Vec2 dir = coverUnit2(c.position.x - T.x, c.position.z - T.z);
      const float r = c.radius;
      const Vec2 from{c.position.x + 0.75f * r * dir.x, c.position.z + 0.75f * r * dir.y};
      const Vec2 to{c.position.x + 2.0f * r * dir.x, c.position.z + 2.0f * r * dir.y};
      Vec2 found;
      if (!world.findFreePositionOnLine(bot, own.searchType, from, to, found)) continue;
      point = {found.x, 0.0f, found.y};
      const float s = clampedRatio(0.2f * widthOf(c.boxMin, c.boxMax), W);
      const float hf = clampedRatio(0.5f * (c.boxMax.y - c.boxMin.y), H);
      quality = 0.25f * s + 0.75f * hf;
      if (hasArea && (c.rectMax.x < areaMin.x || c.rectMin.x > areaMax.x || c.rectMax.y < areaMin.y ||
                      c.rectMin.y > areaMax.y))
        areaFactor = 0.0f;
    }
    const float distance = distance3(P, c.position);
    // A candidate the soldier stands at the centre of rates nothing.
    if (!(distance > 0.0f)) continue;
    float v = c.coverValue / distance * areaFactor * quality;
    if (world.isOrderTarget(bot, handle, getBehaviourId())) v *= orderWeight;
    if (v > best) {
      best = v;
      out.cover = handle;
      out.point = point;
      m *= 1.3f;
    } else if (v > 0.0f) {
      m *= 1.0f + 0.3f * v / best;
    }
  }
  // The rating keeps its multiplier as the original choice made it; no caller reads it.
  static_cast<void>(m);
  return out.cover != c_noAIObjectHandle;
}

float BBTakeCoverInfantry::noThreat(Bot& bot, const CoverOwnView& own, float /*weight*/) {
  ITakeCoverScene& world = scene();
  Vec2 A;
  if (!world.saiEnabled() || !world.areaPoint(bot, A)) return deactivate(bot);
  const Vec3 T{A.x, world.terrainHeight(A.x, A.y), A.y};
  CoverFound found;
  if (!searchCover(bot, own, T, nullptr, false, true, found)) return deactivate(bot);
  if (found.cover == own.vehicle) {
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  BehaviourTarget* current = m_threats.at(bot.getIndex());
  const bool hadThreat = current && !current->isNone();
  setReselect(bot, hadThreat || int32_t(found.cover) != getTargetSlot(bot));
  setTargetSlot(bot, found.cover);
  if (current) *current = BehaviourTarget();
  if (auto* generator = dynamic_cast<CoverGeneratorBase*>(getGenerator()))
    generator->setThreatPosition(bot, T, found.point, found.cover);
  setUtility(bot, 0.2f);
  return 0.2f;
}

float BBTakeCoverInfantry::updateUtility(Bot& bot, bool active, float weight) {
  if (float answer = 0.0f; answeredBeforeWeighing(bot, active, answer)) return answer;
  auto* generator = dynamic_cast<CoverGeneratorBase*>(getGenerator());
  const int32_t index = bot.getIndex();
  BehaviourTarget* current = m_threats.at(index);
  ITakeCoverScene& world = scene();
  CoverOwnView own;
  if (!world.describeOwn(bot, own)) return deactivate(bot);
  const float now = world.now();
  const int32_t k = own.strengthType;
  const Vec3 P = own.position;
  const CoverOrderView order = world.order(bot, getBehaviourId());
  OrderBoosts boosts{order};
  Sectors sectors;
  float total = 0.0f;

  std::vector<const DangerNote*> dangers;
  world.dangerMemory(bot, dangers);
  for (const DangerNote* note : dangers) {
    if (!note) continue;
    const float age = now - note->time;
    float w = dangerValue(*note, k) / (age * note->decay + 1.0f) * std::clamp(1.0f - age / 3.0f, 0.0f, 1.0f);
    if ((note->strong & 0xff) != 0) w *= 2.0f;
    int32_t a = 0, b = 0;
    infantryCoverSectors(note->source - P, a, b);
    sectors.add(a, b, w, BehaviourTarget::ofRecord(note));
    total += w;
  }

  std::vector<AIObjectHandle> enemies;
  world.enemyMemory(bot, enemies);
  for (AIObjectHandle handle : enemies) {
    CoverObjectView x;
    if (!world.describe(bot, handle, x) || x.side == own.side || !x.hasUnit) continue;
    const float D = std::max(distance3(P, x.position), 2.0f);
    float w = strengthOf(x.strength, k) / D * x.confidence;
    if (x.weaponRange >= 0.0f) {
      if (x.weaponRange <= D) continue;
      w *= 1.0f - curveLookupLinear(D / x.weaponRange);
    }
    int32_t a = 0, b = 0;
    infantryCoverSectors(x.position - P, a, b);
    sectors.add(a, b, w, BehaviourTarget::ofObject(handle));
    total += w;
  }

  std::vector<CoverKnownEntry> known;
  world.knownObjects(bot, known);
  for (const CoverKnownEntry& entry : known) {
    CoverObjectView x;
    if (!world.describe(bot, entry.handle, x) || x.side == own.side) continue;
    if (x.hasUnit && !x.ownerControlled) continue;
    const float D = std::max(distance3(P, x.position), 2.0f);
    const float first = x.hasUnit ? strengthOf(x.strength, k) : 0.0f;
    float acc = first * first / D * boosts.factor(entry.handle);
    for (const CoverCrewMember& member : x.occupants) {
      const float a = member.hasUnit ? strengthOf(member.strength, k) : 0.0f;
      acc += a * a / D * boosts.factor(member.handle);
    }
    if (entry.remembered) acc *= 1.0f - std::min(now - entry.lastSensed, 30.0f) / 60.0f;
    if (x.weaponRange >= 0.0f) {
      if (x.weaponRange <= D) continue;
      acc *= 1.0f - curveLookupLinear(D / x.weaponRange);
    }
    if (world.isOrderTarget(bot, entry.handle, getBehaviourId())) acc *= order.weight;
    int32_t a = 0, b = 0;
    infantryCoverSectors(x.position - P, a, b);
    sectors.add(a, b, acc, BehaviourTarget::ofObject(entry.handle));
    total += acc;
  }
  m_last = {total, total, 1.0f, -1};
  if (!(total > 0.0f)) return noThreat(bot, own, weight);

  const int32_t sector = sectors.strongest();
  m_last.sector = sector;
  if (sector < 0 || sectors.candidates[sector].isNone()) return deactivate(bot);
  const BehaviourTarget& candidate = sectors.candidates[sector];
  const bool changed = current->isNone() || !current->equals(candidate);
  *current = candidate;
  const AIObjectAdapter* threatVehicle = nullptr;
  const AIObjectAdapter* threatAdapter = nullptr;
  if (current->isObject()) {
    CoverObjectView threat;
    if (world.describe(bot, current->getHandle(), threat)) {
      threatVehicle = threat.vehicleAdapter;
      threatAdapter = threat.adapter;
    }
  }
  Vec3 T;
  if (!current->getPosition(world, bot, T)) return deactivate(bot);
  CoverFound found;
  searchCover(bot, own, T, threatVehicle, true, false, found);
  if (order.active && order.targets.empty()) total *= order.weight;
  m_last.score = total;
  const bool reselect =
      changed || found.cover == c_noAIObjectHandle || int32_t(found.cover) != getTargetSlot(bot);
  setReselect(bot, reselect);
  setTargetSlot(bot, found.cover);
  if (current->isObject() && world.isLineBlocked(bot, P, T, own.adapter, threatAdapter, own.vehicleFlag)) {
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  if (!reselect) return getUtility(bot);
  if (current->isObject())
    generator->setThreatObject(bot, current->getHandle(), found.point, found.cover);
  else
    generator->setThreatPosition(bot, T, found.point, found.cover);
  const float D = std::clamp(distance3(P, T), 2.0f, 100.0f);
  const float level = world.radioLevel(bot, RMLocalTakeCover);
  float U = curveLookupStep(total) * curveLookupStep(0.01f * D) * (level + 1.0f) * weight;
  if (own.vehicle != c_noAIObjectHandle) U *= 0.5f;
  setUtility(bot, U);
  return U;
}

// --- Aircraft ---

float BBTakeCover3d::updateUtility(Bot& bot, bool active, float weight) {
  BehaviourGenerator* generator = getGenerator();
  const int32_t index = bot.getIndex();
  if (!generator) {
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  if (!active) {
    setReselect(bot, false);
    if (generator->isReady(index)) return getUtility(bot);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  ITakeCoverScene& world = scene();
  CoverOwnView own;
  const bool hasOwn = world.describeOwn(bot, own);
  const float R = world.radioLevel(bot, RMLocalCheckYourSix) + 1.0f;
  std::vector<const DangerNote*> dangers;
  std::vector<CoverKnownEntry> known;
  if (hasOwn) {
    world.dangerMemory(bot, dangers);
    world.knownObjects(bot, known);
  }
  const float now = world.now();
  const int32_t k = own.strengthType;
  const CoverOrderView order = world.order(bot, getBehaviourId());
  OrderBoosts boosts{order};
  float total = 0.0f;
  for (const DangerNote* note : dangers)
    if (note) total += dangerValue(*note, k) / ((now - note->time) * note->decay + 1.0f);
  for (const CoverKnownEntry& entry : known) {
    CoverObjectView x;
    if (!world.describe(bot, entry.handle, x) || x.side == own.side) continue;
    if (!x.unitType || !x.airType) continue;
    const Vec3 dir = unit3(x.position - own.position);
    const float c = dot(dir, own.forward) + 1.0f;
    // An aircraft without a unit part weighs nothing.
    total += (x.hasUnit ? strengthOf(x.strength, k) : 0.0f) * c * boosts.factor(entry.handle);
  }
  m_last = {total, total, 1.0f, -1};
  if (!(total > 0.0f)) {
    generator->clearReady(index);
    setReselect(bot, false);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  if (order.active && order.targets.empty()) total *= order.weight;
  const float U = total * R * weight;
  setUtility(bot, U);
  setReselect(bot, false);
  generator->setReady(index);
  return U;
}

}  // namespace orka::ks::ai
