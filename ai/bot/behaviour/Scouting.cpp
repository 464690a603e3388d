// Scouting: the bot's surroundings in eight sectors, scored by what it knows
// or suspects there and how long it has not looked that way; the plans that
// turn the view (and a vehicle) towards the best sector and sense.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>

#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/fire/FirePlanParts.h"
#include "ai/bot/behaviour/MovementPlans.h"

namespace orka::ks::ai {

namespace {

using fireplan::fireFlow;
using fireplan::fireNode;

using tes2::Vec3;

constexpr float c_scoutPi = 3.14159265f;
constexpr float c_scoutDegree = c_scoutPi / 180.0f;
// Within about 5 degrees of the vehicle's axis.
constexpr float c_scoutAlongAxis = 0.087f;
constexpr float c_scoutKeepCosine = 0.95f;
constexpr float c_lookedLongEnough = 5.0f;

Vec3 scoutNormalised(const Vec3& v) {
  const float length = std::sqrt(dot(v, v));
  return length > 0.0f ? v * (1.0f / length) : Vec3{};
}

// Where a bot looks: an AI object of no side that only has a place.
class ScoutPoint final : public AIObjectInformation {
 public:
  explicit ScoutPoint(AIObjectAdapter& adapter) : AIObjectInformation(adapter, 0u, 0.0f, 0.0f) {}
  void raiseCertainty(float /*time*/, float /*level*/) override {}
  void update(float /*time*/) override {}
  float getCertainty(float /*time*/) const override { return 1.0f; }
  Vec3 getPosition() const override { return position; }
  tes2::Mat4 getTransform() const override {
    tes2::Mat4 transform;
    transform.setRow(3, position, 1.0f);
    return transform;
  }
  int32_t getSide() const override { return -1; }
  Vec3 position;
};

// Looks along the direction and senses once the view is within 10 degrees of it.
BAPStatement* scoutLookGroup(const Vec3& direction, uint64_t lookMask, int32_t id) {
  auto* look = fireNode<BAPALook>(direction, 0, condition<BAPConFalse>(), lowMask(lookMask), highMask(lookMask), id);
  BAPStatement* sense = nullptr;
  if (look)
    sense = fireNode<BAPASense>(condition<BAPCConLookDeviation>(look, 10.0f * c_scoutDegree, true), condition<BAPConFalse>(),
                                 id);
  return fireFlow(fireNode<BAPFlowCParallel>(id), {fireNode<BAPICScout>(), look, sense});
}

// The plan's root names the generator; null when the wrapper cannot be had.
BotScript* scoutWrap(BehaviourGenerator& generator, const Vec3& direction, BAPStatement* body) {
  if (!body) return nullptr;
  auto* root = fireNode<BAPInfoWrapperDirection>(direction, body, generator.getBehaviourId());
  if (!root) {
    BotScript::destroy(nullptr, body);
    return nullptr;
  }
  root->take(&generator);
  return root;
}

}  // namespace

// --- The part ---

namespace {
// One adapter stands behind every scout point of the program.
AIObjectAdapter& scoutPointAdapter() {
  static AIObjectAdapter* s_adapter = new AIObjectAdapter();
  return *s_adapter;
}
}  // namespace

BBScout::BBScout(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                 const UtilityCurve* curve, const float* modifiers)
    : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers),
      m_records(behaviourBotCount(), BotRecord{}) {
  HandleTable* table = getHandleTable();
  if (!table) return;
  m_tableSerial = table->getSerial();
  // A bot whose point could not be made keeps its row, without a point.
  m_points.assign(size_t(std::max(m_records.size(), 0)), {c_noAIObjectHandle, nullptr});
  for (auto& [handle, point] : m_points) {
    auto* made = checkAllocation(new (std::nothrow) ScoutPoint(scoutPointAdapter()));
    if (!made) continue;
    const AIObjectHandle added = table->add(made);
    if (added == c_noAIObjectHandle || added == 0) {
      delete made;
      continue;
    }
    handle = added;
    point = made;
  }
}

BBScout::~BBScout() {
  HandleTable* table = getHandleTable();
  for (const auto& [handle, point] : m_points) {
    if (!point) continue;
    // A table replaced since (the AI's reset) no longer holds the handle.
    if (table && table->getSerial() == m_tableSerial) table->release(handle);
    delete point;
  }
}

AIObjectHandle BBScout::getScoutPoint(const Bot& bot) const {
  const int32_t index = bot.getIndex();
  return index >= 0 && size_t(index) < m_points.size() ? m_points[size_t(index)].first : c_noAIObjectHandle;
}

int32_t BBScout::getPreviousSector(const Bot& bot) const {
  const BotRecord* record = m_records.at(bot.getIndex());
  return record ? record->previous : -1;
}

// The base's reset is the scout's: the scout points are not its target slots.
void BBScout::resetForBot(Bot& bot) { BehaviourPart::resetForBot(bot); }

AIObjectInformation* BBScout::scoutPointOf(const Bot& bot) const {
  const int32_t index = bot.getIndex();
  return index >= 0 && size_t(index) < m_points.size() ? m_points[size_t(index)].second : nullptr;
}

int32_t BBScout::firstSectorOf(const Vec3& d) {
  const float a = d.x + d.z;
  const float b = d.x - d.z;
  if (a >= 0.0f) return b >= 0.0f ? 2 : 0;
  return b >= 0.0f ? 1 : 3;
}

int32_t BBScout::secondSectorOf(const Vec3& d) {
  if (d.z >= 0.0f) return d.x >= 0.0f ? 4 : 7;
  return d.x >= 0.0f ? 6 : 5;
}

int32_t BBScout::viewDirectionOf(int32_t sector) {
  static constexpr int32_t c_directions[8] = {0, 2, 1, 3, 4, 6, 5, 7};
  return sector >= 0 && sector < 8 ? c_directions[sector] : 0;
}

Vec3 BBScout::sectorBase(int32_t sector) {
  constexpr float h = 0.7071f;
  static const Vec3 c_bases[8] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1},  {0, 0, -1},
                                  {-h, 0, h}, {h, 0, -h}, {h, 0, h}, {-h, 0, -h}};
  return sector >= 0 && sector < 8 ? c_bases[sector] : Vec3{};
}

float BBScout::stop(Bot& bot, BotRecord& record) {
  record.previous = -1;
  setReselect(bot, true);
  setUtility(bot, 0.0f);
  return 0.0f;
}

float BBScout::updateUtility(Bot& bot, bool active, float /*weight*/) {
  auto* generator = dynamic_cast<BBPScout*>(getGenerator());
  BotRecord* record = m_records.at(bot.getIndex());
  if (!generator || !record) return 0.0f;
  const int32_t index = bot.getIndex();
  if (!active) {
    setReselect(bot, false);
    if (generator->isReady(index)) return getUtility(bot);
    if (getUtility(bot) != 0.0f) setReselect(bot, true);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  IScoutScene& world = scene();
  ScoutOwnView own;
  if (!world.describeOwn(bot, own)) return stop(bot, *record);
  const size_t k = size_t(std::clamp(own.strengthType, 0, 5));

  // Another behaviour's target plan leaves unwatched time out; a cover plan halves it.
  float watch = 0.01f;
  if (const auto* plan = dynamic_cast<const BAPInfoWrapper*>(bot.getBotScript())) {
    if (plan->getInfoKind() == BAPInfoWrapperTargetKind)
      watch = 0.0f;
    else if (plan->getInfoKind() == BAPInfoWrapperLocationKind)
      watch = 0.005f;
  }

  const float now = world.now();
  if (isReselectRequested(bot))
    record->accumulated = now - record->lastTime;
  else
    record->accumulated += now - record->lastTime;
  record->lastTime = now;
  // The scouting statement sets the flag and nothing clears it: it says the
  // bot has scouted, and from then on each stretch of 5 s counts the sector it
  // turned to last as seen.
  if (bot.getScoutFlag() && record->previous != -1 && record->accumulated > c_lookedLongEnough) {
    bot.clearViewSectorTime(viewDirectionOf(record->previous));
    record->accumulated = 0.0f;
  }
  if (bot.getSenseDelay() == 0.0f) {
    bot.setSenseDelay(1.0f);
    record->accumulated = 0.0f;
  }

  float score[8], best[8], factor[8];
  Vec3 source[8];
  bool sourced[8] = {};
  for (int32_t s = 0; s < 8; ++s) {
    score[s] = bot.getViewSectorTime(viewDirectionOf(s)) * watch;
    best[s] = 0.0f;
    factor[s] = 0.75f;
  }
  const auto contribute = [&](const Vec3& position, float v, bool information) {
    const Vec3 d = position - own.position;
    for (int32_t s : {firstSectorOf(d), secondSectorOf(d)}) {
      score[s] += v;
      if (v > best[s]) {
        best[s] = v;
        source[s] = position;
        sourced[s] = true;
        if (information) factor[s] = 1.0f;
      }
    }
  };

  m_list.clear();
  world.listDangers(bot, m_list);
  for (const ScoutRecord& danger : m_list)
    contribute(danger.position, std::max(danger.threat[k] / ((now - danger.time) * danger.decay + 1.0f), 0.1f), false);

  m_list.clear();
  world.listEnemies(bot, m_list);
  for (const ScoutRecord& enemy : m_list) {
    if (enemy.air && !own.airCapable) continue;
    float v = enemy.threat[k];
    if (!enemy.seen) v = (now - enemy.time) * v / 30.0f;
    contribute(enemy.position, v, false);
  }

  std::set<AIObjectHandle> counted;
  m_list.clear();
  world.listRemembered(bot, m_list);
  for (const ScoutRecord& known : m_list) {
    if (known.air && !own.airCapable) continue;
    counted.insert(known.handle);
    const Vec3 d = known.position - own.position;
    contribute(known.position, known.threat[k] / (std::sqrt(dot(d, d)) * 0.01f + 1.0f) * (now - known.time), false);
  }

  m_list.clear();
  world.listInformation(bot, m_list);
  for (const ScoutRecord& entry : m_list) {
    if (counted.count(entry.handle)) continue;
    contribute(entry.position, entry.threat[k] / ((now - entry.time) * entry.decay + 1.0f) * 10.0f, true);
  }

  float total = 0.0f;
  float top = score[0];
  for (int32_t s = 0; s < 8; ++s) {
    total += score[s];
    top = std::max(top, score[s]);
  }
  int32_t tied[8];
  int32_t count = 0;
  for (int32_t s = 0; s < 8; ++s)
    if (score[s] == top) tied[count++] = s;
  int32_t chosen = tied[0];
  if (std::find(tied, tied + count, record->previous) != tied + count) {
    chosen = record->previous;
  } else if (count > 1) {
    const int32_t pick = int32_t(world.randomUnit() * (float(count) - 0.01f));
    chosen = tied[std::clamp(pick, 0, count - 1)];
  }

  Vec3 d;
  if (sourced[chosen]) {
    if (auto* point = static_cast<ScoutPoint*>(scoutPointOf(bot)))
      point->position = source[chosen];
    d = scoutNormalised(source[chosen] - own.position);
    // A fixed mount looks along its own level instead.
    if (!own.turnable && !world.withinRotationLimits(bot, d))
      d = scoutNormalised(cross(scoutNormalised(cross(own.up, d)), own.up));
  } else {
    const float unwatched = std::clamp(bot.getViewSectorTime(viewDirectionOf(chosen)), 0.0f, 25.0f);
    const float j = 1.0f - unwatched / 30.0f;
    const float a = (world.randomUnit() * 2.0f * j - j) * c_scoutPi / 8.0f;
    const Vec3 base = sectorBase(chosen);
    const Vec3 turned{base.x * std::cos(a) - base.z * std::sin(a), 0.0f, base.x * std::sin(a) + base.z * std::cos(a)};
    d = cross(own.up, turned);
  }

  if (std::fabs(dot(d, own.vehicleUp)) < c_scoutAlongAxis && std::fabs(dot(d, own.vehicleRight)) < c_scoutAlongAxis)
    return stop(bot, *record);
  if (chosen != record->previous) setReselect(bot, true);
  record->previous = chosen;
  float utility = 0.0f;
  if (own.turnable || world.withinRotationLimits(bot, d)) {
    generator->setLookDirection(d, index);
    float radio = 1.0f;
    for (int32_t message : {52, 15, 16, 17, 18, 19, 20, 21}) radio *= 1.0f + world.radioLevel(bot, message);
    utility = curveLookupStep(radio * 0.1f * total * factor[chosen]);
  }
  setUtility(bot, utility);
  return utility;
}

// --- The generators ---

BBPScout::BBPScout(int32_t behaviourId)
    : BehaviourGenerator(behaviourId), m_directions(behaviourBotCount(), Vec3{}) {}

void BBPScout::setLookDirection(const Vec3& direction, int32_t botIndex) {
  Vec3* cell = m_directions.at(botIndex);
  if (cell) {
    const float squared = dot(direction, direction);
    if (std::fabs(squared - 1.0f) <= 0.0000001f)
      *cell = direction;
    else if (squared < 0.0000001f)
      *cell = Vec3{};
    else
      *cell = direction * (1.0f / std::sqrt(squared));
  }
  setReady(botIndex);
}

Vec3 BBPScout::getLookDirection(int32_t botIndex) const {
  const Vec3* cell = m_directions.at(botIndex);
  return cell ? *cell : Vec3{};
}

BotScript* BBPScout::keptPlan(Bot& bot) const {
  const auto* running = dynamic_cast<const BAPInfoWrapperDirection*>(bot.getBotScript());
  if (!running || running->getCreator() != getBehaviourId()) return nullptr;
  return dot(running->direction, getLookDirection(bot.getIndex())) > c_scoutKeepCosine ? bot.getBotScript() : nullptr;
}

BotScript* BBPScout::buildPlan(Bot& bot) {
  const int32_t id = getBehaviourId();
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  bot.resetControls(true, false, true);
  if (BotScript* kept = keptPlan(bot)) return kept;
  dropHandedPlan(bot, *this);

  ScoutOwnView own;
  if (!scene().describeOwn(bot, own)) return nullptr;
  const Vec3 direction = getLookDirection(bot.getIndex());
  BAPStatement* looking = scoutLookGroup(direction, own.lookMask, id);
  if (own.turnable) {
    // Within the mount's yaw the view turns alone; beyond it the vehicle turns.
    PlanDataObject* flag = makePlanValue(bot.getOwnedStatements());
    PlanDataObject* towards = makePlanValue(bot.getOwnedStatements());
    if (flag) flag->flag = true;
    if (towards) towards->point = direction;
    BAPCondition* reachable = fireNode<BAPConAimYawReachable>(c_noAIObjectHandle, flag, towards);
    BAPStatement* turn = fireNode<BAPATurn>(direction, 5.0f * c_scoutDegree, condition<BAPConFalse>(),
                                             lowMask(own.driveMask), highMask(own.driveMask), id);
    BAPFlowCIf* choice = reachable ? fireNode<BAPFlowCIf>(reachable, looking, turn, id, true) : nullptr;
    if (!choice) {
      delete reachable;
      BotScript::destroy(nullptr, looking);
      BotScript::destroy(nullptr, turn);
    }
    looking = choice;
  }
  BAPStatement* body =
      fireFlow(fireNode<BAPFlowCParallel>(id), {fireNode<BAPAResetControls>(true, false, false, id), looking});
  return scoutWrap(*this, direction, body);
}

BotScript* BBPScoutInfantery::buildPlan(Bot& bot) {
  const int32_t id = getBehaviourId();
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  if (BotScript* kept = keptPlan(bot)) return kept;
  dropHandedPlan(bot, *this);

  ScoutOwnView own;
  if (!scene().describeOwn(bot, own)) return nullptr;
  const Vec3 direction = getLookDirection(bot.getIndex());
  // The danger threshold of the pose that follows: 1 to 9 at random.
  const int32_t threshold = int32_t(1.0f + scene().randomUnit() * 9.0f);
  BAPStatement* looking = scoutLookGroup(direction, own.lookMask, id);
  auto* parallel = static_cast<BAPFlowCParallel*>(looking);
  if (parallel)
    fireFlow(parallel, {fireNode<BAPASoldierPose>(1, 3, threshold, 2, 0.0f, condition<BAPConTrue>(),
                                                    condition<BAPConTrue>(), id)});
  BAPStatement* body =
      fireFlow(fireNode<BAPFlowCSerial>(id), {fireNode<BAPAResetControls>(true, false, true, id), looking});
  return scoutWrap(*this, direction, body);
}

}  // namespace orka::ks::ai
