// The avoidance part's evaluation: which objects around a bot threaten to
// touch it within the vehicle's horizon, how soon and how strongly, and which
// one the bot gets out of the way of.
#include <algorithm>
#include <cmath>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/strategy/SAI.h"
#include "engine/world/IAIMain.h"

namespace orka::ks::ai {

namespace {

float avoidLength(const tes2::Vec3& v) { return std::sqrt(tes2::dot(v, v)); }

tes2::Vec3 avoidCentreOf(const ObstacleBody& body) { return body.position + body.centreOffset; }

// Driven by the player of the bot's own object: never in the bot's way.
bool drivenFromOwn(const ObstacleBody& body, AIObjectHandle self, const ObstacleBody& own) {
  return body.playerObject != c_noAIObjectHandle && (body.playerObject == self || body.playerObject == own.playerObject);
}

// Objects that may threaten a collision: no soldier (the ITSoldier bit),
// since soldiers step aside themselves, and only what can move (a Mobile
// part), or a boat.
bool mayThreaten(const ObstacleBody& body) {
  return !body.hasType(ITSoldier) && (body.mobile || body.hasType(ITNaval));
}

// A whole object stands on its own; a piece of a larger one (a secondary
// under its primary) moves with it, and the whole is what the bot avoids.
bool isIndependent(const ObstacleBody& body, AIObjectHandle handle) {
  return body.primary == c_noAIObjectHandle || body.primary == handle;
}

// The room a vehicle keeps around what threatens it is its own size (the
// bounding radius of its Physical part): nearby objects within five times
// that of the threat become the bot's obstacles. An object without one keeps
// 2, about a soldier's length.
constexpr float c_keepDistance = 2.0f;
// The look-ahead of an object without Mobile values (the plug-in's default).
constexpr float c_defaultLookAhead = 5.0f;

// How far ahead (seconds) the object looks: its Mobile plug-in's look-ahead.
float lookAheadOf(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  const auto* mobile =
      aiTemplate ? dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile)) : nullptr;
  return mobile ? mobile->avoidCollisionLookAhead : c_defaultLookAhead;
}

PhysicalInformationPart* physicalOf(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  return information ? physicalPartOf(information->getPart(0)) : nullptr;
}

float keepDistanceOf(AIObjectHandle handle) {
  const PhysicalInformationPart* physical = physicalOf(handle);
  const float radius = physical ? physical->getBoundingRadius() : 0.0f;
  return radius > 0.0f ? radius : c_keepDistance;
}

// The weight the object's Physical part gives a threat of it; 1 without one.
float threatWeightOf(AIObjectHandle handle) {
  const PhysicalInformationPart* physical = physicalOf(handle);
  return physical ? physical->getFixedFactor(0.0f) : 1.0f;
}

class ProgramAvoidanceScene final : public IAvoidanceScene {
 public:
  AIObjectHandle ownHandle(Bot& bot) override { return bot.getObjectHandle(); }
  bool describe(Bot& bot, AIObjectHandle handle, ObstacleBody& out) override {
    if (handle == c_noAIObjectHandle || !bot.potentialObstacles().world().describe(handle, bot.getSide(), out))
      return false;
    // Below full detail the bot's object is placed, not driven: it heads
    // where its last step took it.
    tes2::Vec3 placed;
    if (handle == ownHandle(bot) && bot.getPlacedVelocity(placed)) {
      out.velocity.x = placed.x;
      out.velocity.z = placed.z;
    }
    return true;
  }
  // Soldiers and vehicles are units, the rest objects: both grids are asked.
  // A side's search takes in the grid of no side as well, so each object
  // is listed once; asked of the object grids alone, the part never saw a
  // vehicle and no bot ever got out of the way of one.
  void listNear(Bot& bot, const tes2::Vec3& centre, float radius, InformationList& out) override {
    out.clear();
    IAIWorld* world = IAIWorld::instance();
    if (!world) return;
    world->findInformationInCircle(out, centre, radius, bot.getSide(), true, nullptr);
    world->findInformationInCircle(out, centre, radius, bot.getSide(), false, nullptr);
  }
  float horizon(Bot& bot) override { return lookAheadOf(bot.getObjectHandle()); }
  float keepDistance(Bot& bot) override { return keepDistanceOf(bot.getObjectHandle()); }
  float thresholdSpeed(Bot& bot) override {
    tes2::world::IAIMain* aiMain = tes2::world::g_aiMain;
    SAI* sai = aiMain ? aiMain->getSAI(bot.getSide()) : nullptr;
    return sai ? sai->getMap().getThresholdSpeed() : 0.0f;
  }
  float threatWeight(AIObjectHandle handle) override { return threatWeightOf(handle); }
  AIObjectHandle ignoredObject(Bot& bot) override { return bot.potentialObstacles().ignoredObject(); }
  // The bot keeps no avoidance record of its own: the sum stands as it is.
  float avoidanceFactor(Bot&) override { return 1.0f; }
  void addObstacle(Bot& bot, AIObjectHandle handle) override { bot.addPotentialObstacle(handle); }
};

}  // namespace

IAvoidanceScene& programAvoidanceScene() {
  static ProgramAvoidanceScene s_scene;
  return s_scene;
}

float BBAvoid::collisionTime(const tes2::Vec3& p, const tes2::Vec3& v, float horizon, float r, tes2::Vec3& contact,
                             float& time) {
  const float r2 = r * r;
  if (tes2::dot(p, p) < r2) {
    time = 0.0f;
    return 1.0f;
  }
  const float speed2 = tes2::dot(v, v);
  if (speed2 < 0.000001f) return 0.0f;
  const float speed = std::sqrt(speed2);
  if (speed < 0.2f) return 0.0f;
  const tes2::Vec3 u = v * (1.0f / speed);
  const float closest = tes2::dot(u, -p) / speed;
  if (closest < 0.0f) return 0.0f;
  const tes2::Vec3 nearest = p + v * closest;
  const float d2 = tes2::dot(nearest, nearest);
  if (d2 >= r2) return 0.0f;
  time = closest - std::sqrt(r2 - d2) / speed;
  if (time > horizon || time < 0.0f) return 0.0f;
  contact = p + v * time;
  return 1.0f;
}

BBAvoid::BotRecord& BBAvoid::recordOf(const Bot& bot) {
  const size_t index = size_t(std::max(bot.getIndex(), 0));
  if (index >= m_records.size()) m_records.resize(index + 1);
  return m_records[index];
}

AIObjectHandle BBAvoid::getAvoidTarget(const Bot& bot) const {
  const int32_t i = bot.getIndex();
  return i >= 0 && size_t(i) < m_records.size() ? m_records[size_t(i)].avoidTarget : c_noAIObjectHandle;
}

bool BBAvoid::isAvoiding(const Bot& bot) const {
  const int32_t i = bot.getIndex();
  return i >= 0 && size_t(i) < m_records.size() && m_records[size_t(i)].avoiding;
}

float BBAvoid::getUtility(Bot& bot) const {
  const int32_t i = bot.getIndex();
  return i >= 0 && size_t(i) < m_records.size() ? m_records[size_t(i)].utility : 0.0f;
}

float BBAvoid::stop(Bot& bot, BotRecord& record) {
  if (BehaviourGenerator* generator = getGenerator()) generator->clearReady(bot.getIndex());
  record.utility = 0.0f;
  return 0.0f;
}

void BBAvoid::registerNearbyObjects(Bot& bot, AIObjectHandle object, const ObstacleBody& own,
                                    const ObstacleBody& body) {
  IAvoidanceScene& world = scene();
  const AIObjectHandle self = world.ownHandle(bot);
  scene().listNear(bot, avoidCentreOf(body), 5.0f * world.keepDistance(bot) + body.boundingRadius, m_nearby);
  world.addObstacle(bot, object);
  const float threshold = world.thresholdSpeed(bot);
  for (AIObjectHandle handle : m_nearby) {
    ObstacleBody near;
    if (handle == self || !world.describe(bot, handle, near)) continue;
    if (drivenFromOwn(near, self, own)) continue;
    // An object that cannot move is the level's own, which the search maps
    // hold already: as an obstacle it stayed for good beside a bot that
    // kept near it, who then walked round a deck he could walk over.
    if (!near.mobile && !near.hasType(ITNaval)) continue;
    if (near.speed() < threshold) world.addObstacle(bot, handle);
  }
}

float BBAvoid::updateUtility(Bot& bot, bool active, float factor) {
  BotRecord& record = recordOf(bot);
  auto* generator = dynamic_cast<AvoidanceGenerator*>(getGenerator());
  const int32_t index = bot.getIndex();
  if (!active) {
    record.avoiding = false;
    if (generator && generator->isReady(index)) return record.utility;
    return stop(bot, record);
  }

  IAvoidanceScene& world = scene();
  const AIObjectHandle self = world.ownHandle(bot);
  ObstacleBody own;
  float threatSum = 0.0f;
  if (world.describe(bot, self, own)) {
    const tes2::Vec3 ownCentre = avoidCentreOf(own);
    const float horizon = world.horizon(bot);
    world.listNear(bot, ownCentre, horizon * own.speed() + own.boundingRadius, m_candidates);
    const AIObjectHandle ignored = world.ignoredObject(bot);
    const float threshold = world.thresholdSpeed(bot);
    float worst = 0.0f;
    for (AIObjectHandle handle : m_candidates) {
      ObstacleBody body;
      if (handle == self || handle == ignored || !world.describe(bot, handle, body)) continue;
      if (!mayThreaten(body) || !isIndependent(body, handle) || drivenFromOwn(body, self, own)) continue;
      const tes2::Vec3 p = avoidCentreOf(body) - ownCentre;
      const tes2::Vec3 v = body.velocity - own.velocity;
      tes2::Vec3 contact;
      float time = 0.0f;
      if (collisionTime(p, v, horizon, body.boundingRadius + own.boundingRadius, contact, time) == 0.0f) continue;
      const float speed = body.speed();
      if (time == 0.0f || speed < threshold) registerNearbyObjects(bot, handle, own, body);
      if (speed < threshold) continue;
      // Centres that coincide count as a hair apart.
      const float threat = world.threatWeight(handle) / std::max(avoidLength(p), 0.001f) * avoidLength(v);
      threatSum += threat;
      if (threat > worst) {
        worst = threat;
        record.avoidTarget = handle;
        if (generator) generator->setAvoidTarget(index, contact, handle, v, time);
      }
    }
  }
  if (threatSum != 0.0f) {
    record.utility = threatSum * world.avoidanceFactor(bot) * factor;
    // Kept as it stands: true only while the stored target is handle 0.
    record.avoiding = record.avoidTarget == 0;
    return record.utility;
  }
  record.avoiding = generator && generator->isReady(index);
  return stop(bot, record);
}

}  // namespace orka::ks::ai
