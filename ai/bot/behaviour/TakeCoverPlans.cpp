// The take-cover plans: a ground vehicle drives behind its cover watching the
// threat; a soldier crawls to low ground or runs beside its cover and takes
// the pose the threat cannot see; an aircraft rolls away and flies off.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/behaviour/MovementPlans.h"
#include "ai/bot/behaviour/TakeCover.h"

namespace orka::ks::ai {

using tes2::Vec2;
using tes2::Vec3;

namespace {

constexpr float c_pi = 3.14159265358979f;
constexpr float c_degree = c_pi / 180.0f;

uint32_t low(uint64_t mask) { return uint32_t(mask); }
uint32_t high(uint64_t mask) { return uint32_t(mask >> 32); }

template <class T, class... Args>
T* make(Args&&... args) {
  return checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...));
}

template <class T>
T* adoptInto(BAPConCompound* compound, T* part) {
  if (compound && part) compound->addCondition(part);
  return part;
}

// The arrival radius of a vehicle of the top speed.
float arrivalRadius(float maxSpeed) { return maxSpeed < 4.0f ? 4.0f : 0.5f * maxSpeed; }

// The look at the threat: at the object, or along the offset from the bot at build time.
BAPALookBase* threatLook(Bot& bot, bool object, AIObjectHandle handle, const Vec3& offset, float lookValue,
                         uint64_t aimMask, int32_t id) {
  if (object)
    return make<BAPALookAtObject>(&bot, handle, lookValue, condition<BAPConFalse>(), low(aimMask), high(aimMask), id);
  return make<BAPALook>(offset, lookValue, condition<BAPConFalse>(), low(aimMask), high(aimMask), id);
}

// Turns to face the threat: looks until the look is within the angle.
BAPStatement* turnToFace(Bot& bot, bool object, AIObjectHandle handle, const Vec3& offset, uint64_t aimMask,
                         int32_t id) {
  BAPALookBase* look = threatLook(bot, object, handle, offset, 12.5f * c_degree, aimMask, id);
  if (!look) return nullptr;
  const float angle = (object ? 15.0f : 12.5f) * c_degree;
  auto* deviation = make<BAPCConLookDeviation>(look, angle, true);
  auto* notLooking = make<BAPConNot>();
  adoptInto(notLooking, deviation);
  // Tested before every step: the look never ends by itself, so a loop that
  // waited for its pass would keep the soldier turning on the spot for good.
  auto* loop = make<BAPFlowCWhile>(notLooking, look, false, id);
  if (!loop) {
    BotScript::destroy(nullptr, look);
    delete notLooking;
  }
  return loop;
}

BAPStatement* wrapThreat(BAPStatement* body, bool object, AIObjectHandle handle, const Vec3& threat, int32_t id) {
  if (!body) return nullptr;
  BAPStatement* root = object ? make<BAPInfoWrapperLocation>(handle, body, id)
                              : make<BAPInfoWrapperLocation>(threat, body, id);
  if (!root) BotScript::destroy(nullptr, body);
  return root;
}

// A cover move's end condition that notes the bot's arrival once, when it
// first holds: a report between two others would miss a soldier who arrived
// and moved on (the threat saw him there, or another behaviour took over).
class NotingArrival final : public BAPCondition {
 public:
  explicit NotingArrival(Bot::CoverArrival arrival) : m_arrival(std::move(arrival)) {}
  void adopt(std::unique_ptr<BAPCondition> arrived) { m_arrived = std::move(arrived); }
  bool evaluate(IBot& bot) override {
    const bool arrived = m_arrived && m_arrived->evaluate(bot);
    if (arrived && !m_noted)
      if (auto* own = dynamic_cast<Bot*>(&bot)) {
        m_noted = true;
        own->noteCoverArrival(m_arrival);
      }
    return arrived;
  }
  int32_t getConditionId() const override { return m_arrived ? m_arrived->getConditionId() : 0; }

 private:
  std::unique_ptr<BAPCondition> m_arrived;
  Bot::CoverArrival m_arrival;
  bool m_noted = false;
};

}  // namespace

// --- The common threat and cover ---

CoverGeneratorBase::CoverGeneratorBase(int32_t behaviourId)
    : BehaviourGenerator(behaviourId),
      m_covers(behaviourBotCount(), c_noAIObjectHandle),
      m_coverPoints(behaviourBotCount(), Vec3()),
      m_threatPositions(behaviourBotCount(), Vec3()),
      m_threatHandles(behaviourBotCount(), c_noAIObjectHandle),
      m_threatIsObject(behaviourBotCount(), 0),
      m_planBases(behaviourBotCount(), PlanBasis()) {}

void CoverGeneratorBase::store(Bot& bot, const Vec3& coverPoint, AIObjectHandle cover) {
  const int32_t index = bot.getIndex();
  if (AIObjectHandle* cell = m_covers.at(index)) *cell = cover;
  if (Vec3* cell = m_coverPoints.at(index)) *cell = {coverPoint.x, 0.0f, coverPoint.z};
}

void CoverGeneratorBase::setThreatPosition(Bot& bot, const Vec3& threat, const Vec3& coverPoint,
                                           AIObjectHandle cover) {
  const int32_t index = bot.getIndex();
  store(bot, coverPoint, cover);
  if (Vec3* cell = m_threatPositions.at(index)) *cell = threat;
  if (uint8_t* cell = m_threatIsObject.at(index)) *cell = 0;
  setReady(index);
}

void CoverGeneratorBase::setThreatObject(Bot& bot, AIObjectHandle threat, const Vec3& coverPoint,
                                         AIObjectHandle cover) {
  const int32_t index = bot.getIndex();
  store(bot, coverPoint, cover);
  if (AIObjectHandle* cell = m_threatHandles.at(index)) *cell = threat;
  if (uint8_t* cell = m_threatIsObject.at(index)) *cell = 1;
  CoverObjectView view;
  if (!scene().describe(bot, threat, view)) {
    clearReady(index);
    return;
  }
  if (Vec3* cell = m_threatPositions.at(index)) *cell = view.position;
  setReady(index);
}

AIObjectHandle CoverGeneratorBase::getCover(int32_t botIndex) const {
  const AIObjectHandle* cell = m_covers.at(botIndex);
  return cell ? *cell : c_noAIObjectHandle;
}
Vec3 CoverGeneratorBase::getCoverPoint(int32_t botIndex) const {
  const Vec3* cell = m_coverPoints.at(botIndex);
  return cell ? *cell : Vec3();
}
Vec3 CoverGeneratorBase::getThreatPosition(int32_t botIndex) const {
  const Vec3* cell = m_threatPositions.at(botIndex);
  return cell ? *cell : Vec3();
}
AIObjectHandle CoverGeneratorBase::getThreatHandle(int32_t botIndex) const {
  const AIObjectHandle* cell = m_threatHandles.at(botIndex);
  return cell ? *cell : c_noAIObjectHandle;
}
bool CoverGeneratorBase::isThreatObject(int32_t botIndex) const {
  const uint8_t* cell = m_threatIsObject.at(botIndex);
  return cell && *cell != 0;
}
CoverGeneratorBase::PlanBasis CoverGeneratorBase::getPlanBasis(int32_t botIndex) const {
  const PlanBasis* cell = m_planBases.at(botIndex);
  return cell ? *cell : PlanBasis();
}
void CoverGeneratorBase::notePlanBasis(Bot& bot, const Vec3& destination, float arrivalRadius, const Vec3& threat,
                                       const Vec3& position) {
  const int32_t index = bot.getIndex();
  PlanBasis* cell = m_planBases.at(index);
  if (!cell) return;
  const AIObjectHandle cover = getCover(index);
  const Vec3 from = cell->noted && cell->cover == cover ? cell->from : position;
  *cell = {destination, arrivalRadius, cover, getCoverPoint(index), threat, from, true};
}
void CoverGeneratorBase::clearReady(int32_t botIndex) {
  BehaviourGenerator::clearReady(botIndex);
  if (PlanBasis* cell = m_planBases.at(botIndex)) cell->noted = false;
}

std::unique_ptr<BAPCondition> CoverGeneratorBase::notingArrival(Bot& bot, std::unique_ptr<BAPCondition> arrived) const {
  const PlanBasis basis = getPlanBasis(bot.getIndex());
  Bot::CoverArrival arrival;
  arrival.destination = basis.destination;
  arrival.arrivalRadius = basis.arrivalRadius;
  arrival.from = basis.from;
  const AIObjectInformation* own = resolveAIObject(bot.getEquipment());
  const AIObjectAdapter* ownAdapter = own ? own->getAIObject() : nullptr;
  if (ownAdapter) arrival.ownKind = ownAdapter->getTemplateName();
  const AIObjectInformation* information = resolveAIObject(basis.cover);
  if (const AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr) {
    arrival.coverKind = adapter->getTemplateName();
    arrival.coverPosition = information->getPosition();
    arrival.coverRadius = adapter->getRadius();
  }
  auto* noting = checkAllocation(new (std::nothrow) NotingArrival(std::move(arrival)));
  if (!noting) return arrived;
  noting->adopt(std::move(arrived));
  return std::unique_ptr<BAPCondition>(noting);
}

bool coverInForce(Bot& bot, CoverInForce& out) {
  const BehaviourPart* part = bot.getCurrentBehaviour();
  const auto* generator = part ? dynamic_cast<const CoverGeneratorBase*>(part->getGenerator()) : nullptr;
  if (!generator) return false;
  const int32_t index = bot.getIndex();
  const CoverGeneratorBase::PlanBasis basis = generator->getPlanBasis(index);
  const auto* plan = dynamic_cast<const BAPStatement*>(bot.getBotScript());
  if (!plan || plan->getCreator() != generator->getBehaviourId()) {
    if (!basis.noted || !generator->isReady(index) || basis.cover != generator->getCover(index)) return false;
    plan = nullptr;
  }
  out = CoverInForce();
  out.destination = basis.destination;
  out.arrivalRadius = basis.arrivalRadius;
  out.threat = basis.threat;
  out.coverPoint = basis.coverPoint;
  out.from = basis.from;
  if (const auto* wrapper = dynamic_cast<const BAPInfoWrapper*>(plan))
    if (const auto* serial = dynamic_cast<const BAPFlowCSerial*>(wrapper->getWrapped())) {
      const StatementList& steps = serial->getChildren();
      const auto at = std::find(steps.begin(), steps.end(), serial->getCurrent());
      if (at != steps.end()) out.step = int(at - steps.begin());
    }
  const AIObjectInformation* own = resolveAIObject(bot.getEquipment());
  const AIObjectAdapter* ownAdapter = own ? own->getAIObject() : nullptr;
  out.ownKind = ownAdapter ? ownAdapter->getTemplateName() : "-";
  const AIObjectInformation* information = resolveAIObject(basis.cover);
  AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  if (!adapter) return true;
  out.hasCover = true;
  out.coverKind = adapter->getTemplateName();
  out.coverPosition = information->getPosition();
  out.coverRadius = adapter->getRadius();
  if (const auto* outline = dynamic_cast<const CoverInformationPart*>(information->getPart(1)))
    out.coverOutline = outline->getOutline().points();
  return true;
}

BotScript* CoverGeneratorBase::keptPlan(Bot& bot) {
  const auto* plan = dynamic_cast<const BAPInfoWrapperLocation*>(bot.getBotScript());
  if (!plan || plan->getCreator() != getBehaviourId()) return nullptr;
  const int32_t index = bot.getIndex();
  if (isThreatObject(index)) {
    if (!plan->isObject) return nullptr;
    CoverObjectView stored, planned;
    if (!scene().describe(bot, getThreatHandle(index), stored) || !scene().describe(bot, plan->object, planned))
      return nullptr;
    if (stored.adapter != planned.adapter) return nullptr;
    return (plan->position - stored.position).lengthSquared() < 1.0f ? bot.getBotScript() : nullptr;
  }
  if (plan->isObject) return nullptr;
  return (plan->position - getThreatPosition(index)).lengthSquared() < 9.0f ? bot.getBotScript() : nullptr;
}

bool CoverGeneratorBase::needsNewPlan(Bot& bot, BotScript*& answer) {
  answer = nullptr;
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return false;
  }
  answer = keptPlan(bot);
  if (answer) return false;
  dropHandedPlan(bot, *this);
  return true;
}

// --- Ground vehicles ---

BotScript* BBPTakeCover::buildPlan(Bot& bot) {
  const int32_t index = bot.getIndex();
  const int32_t id = getBehaviourId();
  if (BotScript* answer = nullptr; !needsNewPlan(bot, answer)) return answer;

  ITakeCoverScene& world = scene();
  CoverOwnView own;
  CoverObjectView cover;
  if (!world.describeOwn(bot, own) || !own.hasControl || !own.hasMovement) return nullptr;
  if (!world.describe(bot, getCover(index), cover) || !cover.hasHealth) return nullptr;
  const bool object = isThreatObject(index);
  const AIObjectHandle threatHandle = getThreatHandle(index);
  Vec3 T = getThreatPosition(index);
  if (object) {
    CoverObjectView threat;
    if (!world.describe(bot, threatHandle, threat)) return nullptr;
    T = threat.position;
  }
  // The last free point on the way from the cover point into the object.
  const Vec3 stored = getCoverPoint(index);
  Vec3 R = cover.position;
  world.randomPointOnObject(cover.handle, R);
  Vec2 Q{stored.x, stored.z};
  world.walkToBlocked(bot, own.searchType, {stored.x, stored.z}, {R.x, R.z}, Q);
  const float S = arrivalRadius(own.maxSpeed);
  notePlanBasis(bot, {Q.x, 0.0f, Q.y}, S, T, own.position);

  auto* serial = make<BAPFlowCSerial>(id);
  if (!serial) return nullptr;
  serial->addStatement(make<BAPAResetControls>(true, false, false, id));
  if (auto* parallel = make<BAPFlowCParallel>(id, false)) {
    auto* arrived = make<BAPConAnd>();
    adoptInto(arrived, make<BAPConPathComplete>());
    adoptInto(arrived, make<BAPConPosition>(Q, S));
    parallel->addStatement(make<BAPAMoveToFinding>(&bot, Vec3{Q.x, 0.0f, Q.y}, own.maxSpeed, own.maxSpeed,
                                                   std::unique_ptr<BAPCondition>(arrived), low(own.driveMask),
                                                   high(own.driveMask), id, false, 0.0f));
    parallel->addStatement(threatLook(bot, object, threatHandle, T - own.position, 0.314f, own.aimMask, id));
    serial->addStatement(parallel);
  }
  return finishBuild(wrapThreat(serial, object, threatHandle, T, id));
}

// --- Soldiers ---

Vec3 BBPTakeCoverInfantry::lowPoint(Bot& bot, const CoverOwnView& own, const Vec3& threat) {
  ITakeCoverScene& world = scene();
  const Vec3 P = own.position;
  const Vec2 dir = coverUnit2(threat.x - P.x, threat.z - P.z);
  const auto px = int32_t(P.x), pz = int32_t(P.z);
  int32_t x0, x1, z0, z1;
  if (std::fabs(dir.x) > 0.7071068f) {
    z0 = pz - 50;
    z1 = pz + 50;
    x0 = dir.x < 0.0f ? px : px - 100;
    x1 = dir.x < 0.0f ? px + 100 : px;
  } else {
    x0 = px - 50;
    x1 = px + 50;
    z0 = dir.y < 0.0f ? pz : pz - 100;
    z1 = dir.y < 0.0f ? pz + 100 : pz;
  }
  const Vec2 size = world.worldSize();
  x0 = std::max(x0, 0);
  z0 = std::max(z0, 0);
  x1 = std::min(x1, int32_t(size.x));
  z1 = std::min(z1, int32_t(size.y));
  float best = world.terrainHeight(P.x, P.z);
  Vec3 L = P;
  for (int32_t z = z0; z < z1; z += 4)
    for (int32_t x = x0; x < x1; x += 4) {
      if (!world.isPositionFree(bot, own.searchType, {float(x), float(z)})) continue;
      const float h = world.terrainHeight(float(x), float(z));
      if (h < best) {
        best = h;
        L = {float(x), h, float(z)};
      }
    }
  return L;
}

bool BBPTakeCoverInfantry::polygonApproach(Bot& bot, const CoverOwnView& own, const CoverObjectView& cover,
                                           const Vec3& threat, Vec2& out) {
  const InfantryCoverPolygon* winner = nullptr;
  float bestScore = -FLT_MAX;
  for (const InfantryCoverPolygon& polygon : cover.polygons) {
    Vec3 v = threat - polygon.reference;
    const float squared = v.lengthSquared();
    if (squared < 1.4210855e-14f)
      v = {};
    else if (std::fabs(squared - 1.0f) >= 1.192093e-07f)
      v = v * (1.0f / std::sqrt(squared));
    const float score = dot(v, polygon.normal);
    if (score > bestScore) {
      bestScore = score;
      winner = &polygon;
    }
  }
  if (!winner) return false;
  const Vec3 Wc = winner->reference, n = winner->normal;
  const Vec3 w{n.z, 0.0f, -n.x};
  Vec2 F;
  if (!scene().findFreePositionOnLine(bot, own.searchType, {Wc.x, Wc.z}, {Wc.x - 2.0f * n.x, Wc.z - 2.0f * n.z}, F))
    return false;
  const float side = dot(w, threat - Wc);
  const float e = side > 0.0f ? winner->positiveExtent : winner->negativeExtent;
  const Vec3 E = Wc + w * (2.0f * e);
  out = F;
  scene().walkToBlocked(bot, own.searchType, F, {E.x, E.z}, out);
  return true;
}

BotScript* BBPTakeCoverInfantry::buildPlan(Bot& bot) {
  const int32_t index = bot.getIndex();
  const int32_t id = getBehaviourId();
  if (BotScript* answer = nullptr; !needsNewPlan(bot, answer)) return answer;

  ITakeCoverScene& world = scene();
  CoverOwnView own;
  if (!world.describeOwn(bot, own) || !own.hasControl || !own.hasMovement) return nullptr;
  CoverObjectView cover;
  const bool hasCover = world.describe(bot, getCover(index), cover);
  if (hasCover && (!cover.hasHealth || !cover.hasPart1)) return nullptr;
  const bool object = isThreatObject(index);
  const AIObjectHandle threatHandle = getThreatHandle(index);
  Vec3 T = getThreatPosition(index);
  if (object) {
    CoverObjectView threat;
    if (!world.describe(bot, threatHandle, threat)) return nullptr;
    T = threat.position;
  }
  const Vec3 offset = T - own.position;
  const uint64_t drive = own.driveMask, aim = own.aimMask;
  auto* serial = make<BAPFlowCSerial>(id);
  if (!serial) return nullptr;
  serial->addStatement(turnToFace(bot, object, threatHandle, offset, aim, id));

  if (!hasCover) {
    // Plan A: down, and crawl to the lowest free ground away from the threat.
    const Vec3 L = lowPoint(bot, own, T);
    const float reach = 4.0f;
    notePlanBasis(bot, L, reach, T, own.position);
    serial->addStatement(make<BAPASoldierPose>(3, condition<BAPConTrue>(), id));
    serial->addStatement(make<BAPAMoveToFinding>(&bot, L, own.maxSpeed, own.maxSpeed,
                                                 notingArrival(bot, condition<BAPConPosition>(L, reach)), low(drive),
                                                 high(drive), id, false, 0.0f));
    serial->addStatement(make<BAPAResetControls>(true, false, false, id));
    serial->addStatement(make<BAPASoldierPose>(3, condition<BAPConTrue>(), id));
    BAPALookBase* watch = threatLook(bot, object, threatHandle, offset, 0.01f, aim, id);
    serial->addStatement(make<BAPFlowCWhile>(condition<BAPConTrue>().release(), watch, id));
    return finishBuild(wrapThreat(serial, object, threatHandle, T, id));
  }

  // Plan B: beside the cover object, in the pose the threat cannot see.
  const Vec3 stored = getCoverPoint(index);
  Vec2 Q{stored.x, stored.z};
  if (cover.polygons.empty()) {
    Vec3 R = cover.position;
    world.randomPointOnObject(cover.handle, R);
    world.walkToBlocked(bot, own.searchType, {stored.x, stored.z}, {R.x, R.z}, Q);
  } else if (!polygonApproach(bot, own, cover, T, Q)) {
    // No free point behind the polygon: the stored cover point serves.
    Q = {stored.x, stored.z};
  }
  const float S = arrivalRadius(own.maxSpeed);
  notePlanBasis(bot, {Q.x, 0.0f, Q.y}, S, T, own.position);
  serial->addStatement(make<BAPAResetControls>(true, false, true, id));
  if (auto* moving = make<BAPFlowCParallel>(id, false)) {
    moving->addStatement(make<BAPASoldierPose>(1, 3, 5, 2, 0.0f, condition<BAPConTrue>(), condition<BAPConFalse>(), id));
    auto* arrived = make<BAPConOr>();
    adoptInto(arrived, make<BAPConFalse>());
    if (auto* both = adoptInto(arrived, make<BAPConAnd>())) {
      adoptInto(both, make<BAPConPathComplete>());
      adoptInto(both, make<BAPConPosition>(Q, S));
    }
    moving->addStatement(make<BAPAMoveToFinding>(&bot, Vec3{Q.x, 0.0f, Q.y}, own.maxSpeed, own.maxSpeed,
                                                 notingArrival(bot, std::unique_ptr<BAPCondition>(arrived)),
                                                 low(drive), high(drive), id, false, 0.0f));
    serial->addStatement(moving);
  }
  if (auto* posing = make<BAPFlowCParallel>(id, false)) {
    auto seen = [&](int32_t pose) -> BAPCondition* {
      if (object) return make<BAPConObjectLineOfFire>(threatHandle, false, pose);
      return make<BAPConPositionVisible>(T, false, pose);
    };
    auto* inner = make<BAPFlowCIf>(seen(2), make<BAPASoldierPose>(3, condition<BAPConTrue>(), id),
                                   make<BAPASoldierPose>(2, condition<BAPConTrue>(), id), id, false);
    posing->addStatement(
        make<BAPFlowCIf>(seen(1), inner, make<BAPASoldierPose>(1, condition<BAPConTrue>(), id), id, false));
    serial->addStatement(posing);
  }
  BAPCondition* seenNow = object ? static_cast<BAPCondition*>(make<BAPConObjectLineOfFire>(threatHandle, false))
                                 : make<BAPConPositionVisible>(T, false);
  auto* unseen = make<BAPConNot>();
  adoptInto(unseen, seenNow);
  BAPALookBase* watch = threatLook(bot, object, threatHandle, offset, 0.01f, aim, id);
  serial->addStatement(make<BAPFlowCWhile>(unseen, watch, id));
  return finishBuild(wrapThreat(serial, object, threatHandle, T, id));
}

// --- Aircraft ---

BotScript* BBPTakeCover3d::buildPlan(Bot& bot) {
  const int32_t id = getBehaviourId();
  if (!isReady(bot.getIndex())) {
    dropHandedPlan(bot, *this);
    return nullptr;
  }
  // A manoeuvre in progress is never replaced, wherever the threats are now.
  if (const auto* running = dynamic_cast<const BAPStatement*>(bot.getBotScript());
      running && running->getCreator() == id)
    return bot.getBotScript();
  dropHandedPlan(bot, *this);

  CoverOwnView own;
  if (!scene().describeOwn(bot, own)) return nullptr;
  const Vec2 f = own.horizontalForward;
  Vec2 s{f.y, -f.x};
  const uint32_t r = scene().nextRandom();
  const float u = float((((r | 128u) >> 7) + 1u) * (1.0 / 16777216.0));
  float rollSide = 0.0f;
  if (u > 0.5f) {
    s = {-s.x, -s.y};
    rollSide = 1.0f;
  }
  const float turn = 2.0f * own.turnRadius;
  Vec3 G{own.position.x + turn * s.x, own.position.y, own.position.z + turn * s.y};
  // Kept inside the world as the attack plans keep theirs: a break near the
  // edge flew the aircraft out of it.
  if (const Vec2 size = scene().worldSize(); size.x > 0.0f && size.y > 0.0f) {
    const Vec2 at{std::clamp(own.position.x, 0.0f, size.x), std::clamp(own.position.z, 0.0f, size.y)};
    const Vec2 inside = BBPFire3d::escapePoint(at, s, turn, size);
    // And the room to reach it at speed: the plane's move flies to no point
    // nearer the edge, so the plan's arrival there would never come.
    const float roomX = std::min(c_planeEdgeRoom, 0.25f * size.x), roomZ = std::min(c_planeEdgeRoom, 0.25f * size.y);
    G.x = std::clamp(inside.x, roomX, size.x - roomX);
    G.z = std::clamp(inside.y, roomZ, size.y - roomZ);
  }
  // At least the flight's minimum height over the ground there: a break
  // begun low after the take-off flew at a point on the ground, and the plane
  // skimmed the hills and slid out of the world.
  constexpr float c_breakHeight = 100.0f;
  G.y = std::max(G.y, scene().terrainHeight(G.x, G.z) + c_breakHeight);
  const uint64_t drive = own.driveMask;

  auto* serial = make<BAPFlowCSerial>(id);
  if (!serial) return nullptr;
  serial->addStatement(make<BAPAResetControls>(false, true, true, id));
  serial->addStatement(make<BAPARoll3d>(rollSide, 4.712389f, own.maxSpeed, condition<BAPConFalse>(), low(drive),
                                        high(drive), id));
  serial->addStatement(make<BAPAMoveTo3d>(&bot, G, nullptr, own.maxSpeed, own.maxSpeed,
                                          condition<BAPConPosition>(G, 0.25f * own.maxSpeed), low(drive), high(drive),
                                          c_breakHeight, id));
  return finishBuild(serial);
}

bool evadeInForce(Bot& bot, EvadeInForce& out) {
  const BehaviourPart* part = bot.getCurrentBehaviour();
  const auto* generator = part ? dynamic_cast<const BBPTakeCover3d*>(part->getGenerator()) : nullptr;
  const auto* plan = dynamic_cast<const BAPFlowCSerial*>(bot.getBotScript());
  if (!generator || !plan || plan->getCreator() != generator->getBehaviourId()) return false;
  out = EvadeInForce();
  out.utility = part->getUtility(bot);
  // A step that could not be made is missing from the list: find them by kind.
  const BAPStatement* current = plan->getCurrent();
  const BAPStatement* first = plan->getChildren().empty() ? nullptr : plan->getChildren().front();
  for (const BAPStatement* step : plan->getChildren()) {
    if (const auto* roll = dynamic_cast<const BAPARoll3d*>(step)) {
      out.side = roll->getValue(0);
      out.rolled = roll->rollState().rolled;
      out.rolling = step == current || current == first;
    } else if (const auto* fly = dynamic_cast<const BAPAMoveTo3d*>(step)) {
      out.point = fly->getGoal();
      if (const auto* arrived = dynamic_cast<const BAPConPosition*>(fly->getEndCondition()))
        out.radius = std::sqrt(arrived->getRadiusSquared());
    }
  }
  return true;
}

}  // namespace orka::ks::ai
