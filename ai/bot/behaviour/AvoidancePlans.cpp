// The evasive plans: a ground vehicle swerves 30 degrees and drives on to the
// edge of its local search area, an aircraft veers 45 degrees and climbs or
// dives, a soldier stands up and steps 45 degrees aside. Each plan ends by
// itself after a time proportional to the time to contact, or at its point.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPObjectConditions.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/behaviour/MovementPlans.h"
#include "ai/bot/navigation/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec2;

constexpr float c_epsilon = 1.1920929e-7f;
constexpr float c_standPose = 1;

Vec2 flat(const tes2::Vec3& v) { return {v.x, v.z}; }
float dot2(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
float sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

// Unit length, or zero for a vector too short to have a direction.
Vec2 normalised(Vec2 v) {
  const float squared = v.lengthSquared();
  if (squared < c_epsilon * c_epsilon) return {0.0f, 0.0f};
  if (std::fabs(squared - 1.0f) < c_epsilon) return v;
  const float length = std::sqrt(squared);
  return {v.x / length, v.y / length};
}

bool inside(const Vec2& p, const Vec2& minimum, const Vec2& maximum) {
  return p.x >= minimum.x && p.x <= maximum.x && p.y >= minimum.y && p.y <= maximum.y;
}

// Where the ray from p along r leaves the rectangle: the top or bottom edge
// is tried first, then the left or right one. False when p lies outside.
bool rayExit(const Vec2& p, const Vec2& r, const Vec2& minimum, const Vec2& maximum, Vec2& exit) {
  if (!inside(p, minimum, maximum)) return false;
  exit = p;
  if (maximum.x - minimum.x == 0.0f || maximum.y - minimum.y == 0.0f) return true;
  if (r.y != 0.0f) {
    const float edge = r.y > 0.0f ? maximum.y : minimum.y;
    const float x = p.x + (edge - p.y) / r.y * r.x;
    if (x >= minimum.x && x <= maximum.x) {
      exit = {x, edge};
      return true;
    }
  }
  if (r.x != 0.0f) {
    const float edge = r.x < 0.0f ? minimum.x : maximum.x;
    const float z = p.y + (edge - p.x) / r.x * r.y;
    if (z >= minimum.y && z <= maximum.y) exit = {edge, z};
  }
  return true;
}

// Ends after the time, or within the radius of the point.
std::unique_ptr<BAPCondition> timeOrPlace(float time, std::unique_ptr<BAPCondition> place) {
  auto either = condition<BAPConOr>();
  if (!either) return nullptr;
  auto* compound = static_cast<BAPConOr*>(either.get());
  compound->addCondition(condition<BAPConTime>(time, false, false).release());
  compound->addCondition(place.release());
  return either;
}

// The 45-degree turns of the bot's velocity, and its normal.
struct Turns {
  Vec2 left, right, normal;
  explicit Turns(const Vec2& v)
      : left{0.7071f * (v.x - v.y), 0.7071f * (v.x + v.y)},
        right{0.7071f * (v.x + v.y), 0.7071f * (v.y - v.x)},
        normal{v.y, -v.x} {}
};

// The point 45 degrees aside: away from the obstacle's side, or to the left
// when it crosses the bot's path.
Vec2 sidestep(const Vec2& p, const Vec2& q, const Vec2& obstacleHeading, const Turns& turns, bool& behind,
              float& side) {
  behind = false;
  side = 0.0f;
  const bool crossing = std::fabs(dot2(obstacleHeading, turns.normal)) - 1.5707964f > 20.0f * 3.14159265f / 180.0f;
  if (crossing) return {p.x + turns.left.x, p.y + turns.left.y};
  const Vec2 e{q.x - p.x, q.y - p.y};
  behind = dot2(turns.left, e) <= 0.0f && dot2(turns.right, e) <= 0.0f;
  side = dot2(e, turns.normal);
  const Vec2& turn = side > 0.0f ? turns.left : turns.right;
  return {p.x + turn.x, p.y + turn.y};
}

}  // namespace

// --- The scene's program answers for the plans ---

bool IAvoidanceScene::localSearchArea(Bot& bot, const Vec2& p, Vec2& minimum, Vec2& maximum) {
  IAIPathfinding* pathfinding = getAIPathfinding();
  Vec2 centre;
  return pathfinding && pathfinding->getLocalAreaBoundsOf(driveValuesOf(bot).searchType, p, maximum, minimum, centre);
}

float IAvoidanceScene::searchCellSize(Bot& bot) {
  IAIPathfinding* pathfinding = getAIPathfinding();
  const int32_t level = pathfinding ? pathfinding->getLevel(driveValuesOf(bot).searchType) : 0;
  return float(1 << std::clamp(level, 0, 16));
}

float IAvoidanceScene::altitude(const tes2::Vec3& position) {
  IAIWorld* world = IAIWorld::instance();
  return world ? world->getHeightAbove(position) : position.y;
}

uint64_t IAvoidanceScene::driveMask(Bot& bot) { return driveValuesOf(bot).driveMask; }

void BBAvoid::setScene(IAvoidanceScene* scene) {
  m_scene = scene;
  if (auto* generator = dynamic_cast<AvoidanceGenerator*>(getGenerator())) generator->setScene(scene);
}

// --- The base ---

AvoidanceGenerator::AvoidanceGenerator(int32_t behaviourId)
    : BehaviourGenerator(behaviourId),
      m_obstacles(behaviourBotCount(), c_noAIObjectHandle),
      m_relativeVelocities(behaviourBotCount(), tes2::Vec3()),
      m_times(behaviourBotCount(), 0.0f),
      m_points(behaviourBotCount(), tes2::Vec3()) {}

void AvoidanceGenerator::setAvoidTarget(int32_t botIndex, const tes2::Vec3& contactPoint, AIObjectHandle obstacle,
                                        const tes2::Vec3& relativeVelocity, float timeToContact) {
  setReady(botIndex);
  AIObjectHandle* handle = m_obstacles.at(botIndex);
  tes2::Vec3* velocity = m_relativeVelocities.at(botIndex);
  float* time = m_times.at(botIndex);
  tes2::Vec3* point = m_points.at(botIndex);
  if (!handle || !velocity || !time || !point) return;
  *handle = obstacle;
  *velocity = relativeVelocity;
  *time = timeToContact;
  *point = contactPoint;
}

bool AvoidanceGenerator::getContact(int32_t botIndex, Contact& out) const {
  const AIObjectHandle* handle = m_obstacles.at(botIndex);
  const tes2::Vec3* velocity = m_relativeVelocities.at(botIndex);
  const float* time = m_times.at(botIndex);
  const tes2::Vec3* point = m_points.at(botIndex);
  if (!handle || !velocity || !time || !point) return false;
  out = {*point, *handle, *velocity, *time};
  return true;
}

bool AvoidanceGenerator::beginEvasion(Bot& bot, ObstacleBody& own, ObstacleBody& obstacle, float& time) {
  // Never kept: each start builds afresh from the stored threat.
  dropHandedPlan(bot, *this);
  const int32_t index = bot.getIndex();
  const AIObjectHandle* handle = m_obstacles.at(index);
  const float* stored = m_times.at(index);
  if (!isReady(index) || !handle || !stored) return false;
  time = *stored;
  IAvoidanceScene& world = scene();
  if (!world.describe(bot, *handle, obstacle) || !obstacle.mobile) return false;
  return world.describe(bot, world.ownHandle(bot), own);
}

// --- The three vehicle kinds ---

BotScript* BBPAvoidCollision2d::buildPlan(Bot& bot) {
  ObstacleBody own, obstacle;
  float t = 0.0f;
  if (!beginEvasion(bot, own, obstacle, t)) return nullptr;
  const Vec2 p = flat(own.position), q = flat(obstacle.position), o = normalised(flat(obstacle.velocity));
  Vec2 v = flat(own.velocity);
  if (v.x == 0.0f && v.y == 0.0f) v = flat(own.direction);
  const Vec2 d = normalised(v);
  const Vec2 side{d.y, -d.x};
  const float x = dot2(d, o);
  const float vf = dot2({q.x - p.x, q.y - p.y}, v);
  const float w = dot2(o, side);
  const float turn = 30.0f * 3.14159265f / 180.0f;
  float a = 0.0f;
  if (x <= -0.2588f) {
    a = -turn;  // head-on, whatever its side
  } else {
    const float swerve = x >= 1.0f ? turn * sign(vf) : turn;
    a = -sign(w) * swerve;
  }
  a = std::clamp(a, -1000.0f, 1000.0f);
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 r{v.x * c - v.y * s, v.y * c + v.x * s};
  Vec2 minimum, maximum, exit;
  if (!scene().localSearchArea(bot, p, minimum, maximum) || !rayExit(p, r, minimum, maximum, exit)) return nullptr;
  const uint64_t mask = scene().driveMask(bot);
  auto* move = checkAllocation(new (std::nothrow) BAPAMoveToDirect(
      nullptr, tes2::Vec3(exit.x, 0.0f, exit.y), own.maxSpeed, own.maxSpeed,
      timeOrPlace(1.5f * t, condition<BAPConPosition>(exit, 1.0f)), uint32_t(mask), uint32_t(mask >> 32),
      getBehaviourId(), true));
  if (move) move->take(this);
  return move;
}

BotScript* BBPAvoidCollision3d::buildPlan(Bot& bot) {
  ObstacleBody own, obstacle;
  float t = 0.0f;
  if (!beginEvasion(bot, own, obstacle, t)) return nullptr;
  const Vec2 p = flat(own.position), q = flat(obstacle.position), o = normalised(flat(obstacle.velocity));
  const Turns turns(flat(own.velocity));
  bool behind = false;
  float side = 0.0f;
  const Vec2 target = sidestep(p, q, o, turns, behind, side);
  const float h = scene().altitude(own.position);
  const float height = scene().altitude(obstacle.position) < h ? h + 2.0f * t : h - 2.0f * t;
  const float speed = behind ? own.maxSpeed : 0.3f * own.maxSpeed;
  const tes2::Vec3 goal(target.x, height, target.y);
  const uint64_t mask = scene().driveMask(bot);
  auto* move = checkAllocation(new (std::nothrow) BAPAMoveTo3d(
      &bot, goal, nullptr, speed, speed, timeOrPlace(1.1f * t, condition<BAPConPosition>(goal, 5.0f)),
      uint32_t(mask), uint32_t(mask >> 32), 30.0f, getBehaviourId()));
  if (move) move->take(this);
  return move;
}

BotScript* BBPAvoidCollisionInfantery::buildPlan(Bot& bot) {
  ObstacleBody own, obstacle;
  float t = 0.0f;
  if (!beginEvasion(bot, own, obstacle, t)) return nullptr;
  const Vec2 p = flat(own.position), q = flat(obstacle.position), o = normalised(flat(obstacle.velocity));
  const Turns turns(flat(own.velocity));
  Vec2 minimum, maximum;
  // Without an area the soldier steps where the turn takes it.
  const bool bounded = scene().localSearchArea(bot, p, minimum, maximum);
  bool behind = false;
  float side = 0.0f;
  Vec2 target = sidestep(p, q, o, turns, behind, side);
  if (bounded && !inside(target, minimum, maximum)) {
    // Outside the area: a sidestep along the normal, kept inside the area.
    const float step = 3.0f * scene().searchCellSize(bot) * sign(side);
    target = {std::clamp(target.x - step * turns.normal.x, minimum.x, maximum.x),
              std::clamp(target.y - step * turns.normal.y, minimum.y, maximum.y)};
  }
  const float speed = behind ? own.maxSpeed : 0.3f * own.maxSpeed;
  const tes2::Vec3 goal(target.x, 0.0f, target.y);
  const int32_t id = getBehaviourId();
  const uint64_t mask = scene().driveMask(bot);
  auto* serial = checkAllocation(new (std::nothrow) BAPFlowCSerial(id));
  if (!serial) return nullptr;
  serial->addStatement(checkAllocation(new (std::nothrow) BAPASoldierPose(int32_t(c_standPose), condition<BAPConTrue>(), id)));
  serial->addStatement(checkAllocation(new (std::nothrow) BAPAMoveToDirect(
      nullptr, goal, speed, speed, timeOrPlace(1.1f * t, condition<BAPConPosition>(goal, 5.0f)), uint32_t(mask),
      uint32_t(mask >> 32), id, false)));
  serial->take(this);
  return serial;
}

}  // namespace orka::ks::ai
