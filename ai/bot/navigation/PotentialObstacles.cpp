#include "ai/bot/navigation/PotentialObstacles.h"

#include <cmath>
#include <new>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "engine/core/BoundingBox.h"
#include "engine/world/IObject.h"

namespace orka::ks::ai {

using tes2::Vec2;
using tes2::Vec3;

namespace {

float planeDot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
Vec2 onPlane(const Vec3& v) { return Vec2(v.x, v.z); }
Vec2 planeMinus(const Vec2& a, const Vec2& b) { return Vec2(a.x - b.x, a.y - b.y); }
Vec2 planePlus(const Vec2& a, const Vec2& b) { return Vec2(a.x + b.x, a.y + b.y); }
Vec2 planeScaled(const Vec2& a, float f) { return Vec2(a.x * f, a.y * f); }
Vec3 groundPoint(const Vec2& a) { return Vec3(a.x, 0.0f, a.y); }

// The box's sample points in its own frame: along the longer horizontal side
// when it is at least twice the shorter, else the centre alone. The spacing.
float samplePoints(const tes2::BoundingBox& box, std::vector<Vec3>& out) {
  const Vec3 size = box.max - box.min;
  const Vec3 centre = (box.min + box.max) * 0.5f;
  const bool alongX = size.x >= size.z;
  const float longSide = alongX ? size.x : size.z, shortSide = alongX ? size.z : size.x;
  if (shortSide > 0.0f && longSide >= 2.0f * shortSide) {
    const int count = int(std::floor(longSide / shortSide));
    for (int i = 0; i < count; ++i) {
      const float along = (alongX ? box.min.x : box.min.z) + shortSide * 0.5f + shortSide * float(i);
      out.push_back(alongX ? Vec3(along, centre.y, centre.z) : Vec3(centre.x, centre.y, along));
    }
    return longSide / float(count + 1);
  }
  out.push_back(centre);
  return std::sqrt(size.lengthSquared()) * 0.5f;
}

class ProgramObstacleWorld final : public IObstacleWorld {
 public:
  bool describe(AIObjectHandle handle, int32_t side, ObstacleBody& out) override {
    out = ObstacleBody{};
    AIObjectInformation* info = resolveAIObject(handle);
    if (!info) return false;
    AIObjectAdapter* object = info->getAIObject();
    out.types = info->getTypes();
    out.position = info->getPosition();
    const tes2::Mat4 transform = info->getTransform();
    out.direction = transform.row(2);
    out.firstAxis = transform.row(0);
    out.primary = handle;
    if (object) {
      if (!object->isPrimary() && object->getPrimary()) out.primary = object->getPrimary()->getInformationHandle(side);
      if (tes2::world::IObject* world = object->getWorldObject()) {
        out.worldObject = world;
        tes2::world::IObject* root = world;
        while (root->getParent()) root = root->getParent();
        out.rootWorldObject = root;
      }
      const AITemplate* aiTemplate = object->getAITemplate();
      if (const auto* mobile = aiTemplate ? dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(2)) : nullptr)
        out.maxSpeed = mobile->maxSpeed;
    }
    if (auto* physical = physicalPartOf(info->getPart(0))) {
      out.physical = true;
      out.boundingRadius = physical->getBoundingRadius();
      const tes2::BoundingBox box = physical->getGeometryBox();
      out.centreOffset = transform.rotateVector((box.min + box.max) * 0.5f);
      std::vector<Vec3> points;
      out.margin = samplePoints(box, points);
      for (const Vec3& point : points) out.footprint.push_back(onPlane(transform.transformPoint(point)));
    }
    if (auto* mobile = mobilePartOf(info->getPart(2))) {
      out.mobile = true;
      out.velocity = mobile->getVelocity();
      out.angularVelocity = mobile->getAngularVelocity();
    }
    return true;
  }
  float now() override { return AIClock::nowOrZero(); }
};

}  // namespace

float ObstacleBody::speed() const { return std::sqrt(velocity.lengthSquared()); }

IObstacleWorld& programObstacleWorld() {
  static ProgramObstacleWorld world;
  return world;
}

PotentialObstacles::PotentialObstacles(IObstacleWorld* world) : m_world(world ? world : &programObstacleWorld()) {}

PotentialObstacles::~PotentialObstacles() {
  for (auto& [handle, obstacle] : m_obstacles) delete obstacle;
}

AIObjectHandle PotentialObstacles::ignoredObject() {
  const AIObjectHandle target = m_owner.targetVehicle;
  ObstacleBody body;
  if (target != c_noAIObjectHandle && m_world->describe(target, m_owner.side, body)) return body.primary;
  return target;
}

void PotentialObstacles::record(PotentialObstacle& obstacle, ObstacleBody& body) {
  obstacle.timeAdded = m_world->now();
  obstacle.radius = body.boundingRadius;
  obstacle.centre = body.position + body.centreOffset;
  obstacle.margin = body.margin;
  obstacle.footprint = std::move(body.footprint);
}

void PotentialObstacles::appendCircles(const PotentialObstacle& obstacle) {
  const float radius = m_owner.body.boundingRadius + obstacle.margin;
  for (const Vec2& point : obstacle.footprint) m_circles.push_back({point.x, point.y, radius});
}

bool PotentialObstacles::add(AIObjectHandle handle, BotPaths& paths) {
  AIBreadcrumbs::write("->addPotentialObstacle");
  ObstacleBody body;
  if (!m_world->describe(handle, m_owner.side, body) || !body.physical) return false;
  if (body.playerObject != c_noAIObjectHandle && body.playerObject == m_owner.self) return false;
  const AIObjectHandle key = body.primary;
  if (key == ignoredObject()) return false;
  if (!body.worldObject) return false;
  if (!m_owner.known || !m_owner.body.physical || !m_owner.body.worldObject) return false;
  if (body.rootWorldObject == m_owner.body.worldObject) return false;

  auto [slot, inserted] = m_obstacles.emplace(key, nullptr);
  const Vec3 centre = body.position + body.centreOffset;
  if (inserted) {
    PotentialObstacle* obstacle = checkAllocation(new (std::nothrow) PotentialObstacle);
    if (!obstacle) {
      m_obstacles.erase(slot);
      return false;
    }
    slot->second = obstacle;
    record(*obstacle, body);
    appendCircles(*obstacle);
    m_changed = true;
    paths.requestReplan();
  } else if (planeMinus(onPlane(centre), onPlane(slot->second->centre)).lengthSquared() >
             c_movedObstacle * c_movedObstacle) {
    // The list is cleaned only while a search runs, so a vehicle that drove
    // off and stopped in the way of a bot following its path would keep the
    // circles of where it stood before: the bot walked into it for good.
    record(*slot->second, body);
    m_circles.clear();
    for (const auto& [handle, obstacle] : m_obstacles) appendCircles(*obstacle);
    m_changed = true;
    paths.requestReplan();
  }
  AIBreadcrumbs::write("<-addPotentialObstacle");
  return true;
}

void PotentialObstacles::getHandles(std::vector<AIObjectHandle>& out) const {
  AIBreadcrumbs::write("->getPotentialObstacles");
  for (const auto& [handle, obstacle] : m_obstacles) out.push_back(handle);
  AIBreadcrumbs::write("<-getPotentialObstacles");
}

const PotentialObstacle* PotentialObstacles::find(AIObjectHandle handle) const {
  auto it = m_obstacles.find(handle);
  return it == m_obstacles.end() ? nullptr : it->second;
}

void PotentialObstacles::update(BotPaths& paths, float scale, float range) {
  AIBreadcrumbs::write("->updatePotentialObstacles");
  if (m_obstacles.empty()) {
    m_circles.clear();
    AIBreadcrumbs::write("<-updatePotentialObstacles");
    return;
  }
  const ObstacleBody& self = m_owner.body;
  if (!m_owner.known || !self.physical || !self.mobile) return;
  m_orderBlocked = false;
  const AIObjectHandle ownVehicle = self.playerObject;
  const AIObjectHandle ignored = ignoredObject();
  const Vec3 centre = collisionCentre();
  const float now = m_world->now();
  m_circles.clear();
  for (auto it = m_obstacles.begin(); it != m_obstacles.end();) {
    const AIObjectHandle handle = it->first;
    PotentialObstacle& obstacle = *it->second;
    bool keep = handle != c_noAIObjectHandle && handle == ownVehicle;
    if (!keep) {
      ObstacleBody body;
      keep = m_world->describe(handle, m_owner.side, body) && handle != ignored && body.speed() <= 1.2f * scale;
      if (keep && now - obstacle.timeAdded > range) {
        const float reach = 5.0f * self.maxSpeed + self.boundingRadius;
        keep = (obstacle.centre - centre).lengthSquared() <= reach * reach;
      }
    }
    if (!keep) {
      if (handle == ignored) {
        m_changed = true;
        paths.requestReplan();
      }
      delete it->second;
      it = m_obstacles.erase(it);
      continue;
    }
    const size_t first = m_circles.size();
    appendCircles(obstacle);
    if (!self.hasType(ITAir) && m_owner.hasOrder && !m_orderBlocked) {
      for (size_t i = first; i < m_circles.size() && !m_orderBlocked; ++i) {
        const AvoidCircle& circle = m_circles[i];
        if (!m_owner.orderHasTarget) {
          m_orderBlocked = true;
          break;
        }
        const float room = circle.radius - m_owner.orderRadius;
        const Vec2 off = planeMinus(onPlane(m_owner.orderTarget), Vec2(circle.x, circle.z));
        if (room >= 0.0f && off.lengthSquared() < room * room) m_orderBlocked = true;
      }
    }
    ++it;
  }
  AIBreadcrumbs::write("<-updatePotentialObstacles");
}

bool PotentialObstacles::acceptTrailPoint(const BotPathContext& context, const Vec2& from, const Vec2& to) {
  Vec2 last;
  return context.pathfinding->walkLine(context.vehicle, from, to, last);
}

bool PotentialObstacles::buildStartTrail(const BotPathContext& context, std::vector<Vec3>& trail) {
  trail.clear();
  const Vec3 p = m_owner.body.position;
  trail.push_back(p);
  if (!m_owner.body.hasType(ITSoldier) || m_obstacles.empty() || !context.pathfinding) return true;
  IAIPathfinding& pf = *context.pathfinding;
  const int32_t vehicle = context.vehicle;
  const Vec3 g = m_owner.body.centreOffset;
  const Vec3 c3 = p + g;
  const float r = m_owner.body.boundingRadius;
  const bool ok = pf.isPassable(vehicle, onPlane(p));

  const PotentialObstacle* nearest = nullptr;
  ObstacleBody nearestBody;
  float best = 0.0f;
  for (const auto& [handle, obstacle] : m_obstacles) {
    ObstacleBody body;
    if (!m_world->describe(handle, m_owner.side, body) || body.hasType(ITSoldier)) continue;
    const float d2 = (obstacle->centre - c3).lengthSquared();
    const float reach = r + obstacle->radius;
    if (d2 < reach * reach && (!nearest || d2 < best)) {
      nearest = obstacle;
      nearestBody = std::move(body);
      best = d2;
    }
  }
  if (!nearest) return true;

  const Vec2 rc = onPlane(nearest->centre), c = onPlane(c3), g2 = onPlane(g), pPlane = onPlane(p);
  const float clearance = r + nearest->radius + 1.0f;
  Vec2 d = onPlane(nearestBody.direction);
  const float dLength = std::sqrt(d.lengthSquared());
  if (dLength < 1e-5f) return false;
  d = planeScaled(d, 1.0f / dLength);
  // The point level with e on the line through C along the obstacle's direction.
  auto levelWith = [&](const Vec2& e) { return planePlus(c, planeScaled(d, planeDot(d, planeMinus(e, c)))); };
  const bool naval = nearestBody.hasType(ITNaval);
  Vec2 w;
  if (naval) {
    w = levelWith(planePlus(rc, planeScaled(d, clearance)));
  } else {
    Vec2 s = onPlane(nearestBody.firstAxis);
    const float sLength = std::sqrt(s.lengthSquared());
    if (sLength < 1e-5f) return false;
    s = planeScaled(s, 1.0f / sLength);
    if (planeDot(s, planeMinus(c, rc)) < 0.0f) s = planeScaled(s, -1.0f);
    // The step aside keeps the bot's place along the obstacle and takes the
    // clearance across it. The point on the bot's own line level with the
    // side point is level with the obstacle's centre, since the side is
    // square to the direction: a soldier in front of a parked tank was sent
    // into its middle, and stood there pushing for minutes.
    const Vec2 e = planePlus(rc, planeScaled(s, clearance));
    w = planePlus(e, planeScaled(d, planeDot(d, planeMinus(c, e))));
  }
  Vec2 n = planeMinus(w, g2);
  bool accepted;
  if (ok && !naval) {
    accepted = acceptTrailPoint(context, pPlane, n);
    if (!accepted) {
      w = levelWith(planePlus(rc, planeScaled(d, clearance)));
      n = planeMinus(w, g2);
      // Neither step aside can be walked to, as between a parked jeep and a
      // wall: the path starts where the bot stands, and the search takes
      // the obstacle's circles in from there. Failing here failed every path
      // he asked for, and he stood beside it until he died.
      if (!acceptTrailPoint(context, pPlane, n)) return true;
      accepted = true;
    }
  } else {
    accepted = pf.isPassable(vehicle, n);
  }
  trail.push_back(groundPoint(n));
  if (accepted) return true;

  // Repair: head for the nearest valid position, around the obstacle when
  // that lies behind it.
  MapPos nearestValid;
  if (!pf.findNearestValidPosition(vehicle, truncatedMapPos(groundPoint(w)), nearestValid)) return false;
  const Vec2 v(float(nearestValid.x), float(nearestValid.z));
  if (planeMinus(v, rc).lengthSquared() < clearance) return false;
  const Vec2 a = planeMinus(rc, w), b = planeMinus(v, w);
  if (planeDot(a, b) >= 0.0f) {
    Vec2 q(a.y, -a.x);
    if (planeDot(q, b) < 0.0f) q = planeScaled(q, -1.0f);
    const float qLength = std::sqrt(q.lengthSquared());
    if (qLength > 0.0f) q = planeScaled(q, 1.0f / qLength);
    const Vec2 m = planePlus(w, planeScaled(q, clearance));
    trail.push_back(groundPoint(planeMinus(m, g2)));
    if (pf.isPassable(vehicle, planeMinus(m, g2))) return true;
    const float aLength = std::sqrt(a.lengthSquared()), bLength = std::sqrt(b.lengthSquared());
    if (aLength > 0.0f && bLength > 0.0f) {
      const Vec2 aUnit = planeScaled(a, 1.0f / aLength);
      if (planeDot(aUnit, planeScaled(b, 1.0f / bLength)) > 0.86602f)
        trail.push_back(groundPoint(planeMinus(planePlus(m, planeScaled(aUnit, 2.0f * clearance)), g2)));
    }
  }
  const Vec3& from = trail.back();
  Vec2 found;
  if (!pf.findFirstPassable(vehicle, Vec2(from.x, from.z), v, found)) return false;
  trail.push_back(groundPoint(found));
  return true;
}

}  // namespace orka::ks::ai
