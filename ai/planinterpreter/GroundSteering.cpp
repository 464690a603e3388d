// The ground steering: forward, back or on the spot, and through which
// heading, with a small manoeuvre machine for targets behind the vehicle in
// confined places.
//
// The manoeuvre phases (chosen here, the outputs keep the plain form):
// - 2 and 4 drive forward to a point half a turning radius (at most the free
//   length) ahead and to one side: 2 towards the target's side, 4 away from
//   it; 4 is taken when the other side of the blocked area leaves more room.
//   They pass to 3 and 5, which back up to a point half a turning radius
//   behind, steering the nose round.
// - 7 (and 6, its mirror, for a target ahead) backs out diagonally, 45
//   degrees to the right (left), from the exit point by 0.7071 of the free
//   offset; taken when the forward room is shorter than a quarter radius.
// - A phase ends when its point is behind the travel direction, or within one
//   unit, or when the target is ahead within 30 degrees; every failed area,
//   exit or sweep query returns to state 0.
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/VehicleControl.h"

namespace orka::ks::ai {

namespace {

// Named apart: the unity build puts this file beside other control code.
constexpr float c_steeringPi = 3.14159265f;
constexpr float c_manoeuvreAngle = 1.2566371f;

float dot(const tes2::Vec2& a, const tes2::Vec2& b) { return a.x * b.x + a.y * b.y; }
tes2::Vec2 sub(const tes2::Vec2& a, const tes2::Vec2& b) { return {a.x - b.x, a.y - b.y}; }
tes2::Vec2 add(const tes2::Vec2& a, const tes2::Vec2& b) { return {a.x + b.x, a.y + b.y}; }
tes2::Vec2 scale(const tes2::Vec2& a, float f) { return {a.x * f, a.y * f}; }
float length(const tes2::Vec2& a) { return std::sqrt(dot(a, a)); }

// The signed angle from forward towards a unit direction (positive to the right).
float sideAngle(const tes2::Vec2& dir, const tes2::Vec2& side) {
  return -(std::acos(clampUnit(dot(dir, side))) - c_steeringPi * 0.5f);
}

// From p along direction to where the blocked area ends, and how much of that
// move is free of nearby objects.
bool roomAlong(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& p,
               const tes2::Vec2& direction, tes2::Vec2& minimum, tes2::Vec2& maximum, tes2::Vec2& exit,
               tes2::Vec2& freeOffset, float& freeLength) {
  tes2::Vec2 third;
  if (!findBlockingArea(world, body, p, minimum, maximum, third)) return false;
  if (!rayExitFromRect(minimum, maximum, direction, p, exit)) return false;
  return sweepClear(world, body, sub(exit, p), freeOffset, freeLength);
}

}  // namespace

float VehicleBody::speed() const { return std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z); }

bool findBlockingArea(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& point,
                      tes2::Vec2& minimum, tes2::Vec2& maximum, tes2::Vec2& third) {
  AIBreadcrumbs::write("AIPlanInterpreter/GroundSteering");
  int32_t value = 0, end = 0;
  tes2::Vec2 at = point;
  // Outside the search map the vehicle's own place stands in for the point.
  if (!world.getMapValue(body.searchType, at, value, end)) at = {body.position.x, body.position.z};
  return world.getBlockedArea(body.searchType, at, minimum, maximum, third);
}

bool sweepClear(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& offset,
                tes2::Vec2& freeOffset, float& freeLength) {
  const float total = length(offset);
  if (total <= 0.0f) return false;
  const tes2::Vec2 dir = scale(offset, 1.0f / total);
  const tes2::Vec2 p{body.position.x, body.position.z};
  std::vector<ObstacleCircle> nearby;
  world.collectNearby(nearby);
  float best = total;
  for (const ObstacleCircle& o : nearby) {
    // Ray p + t dir against the circle: the first t where the ray enters it.
    const tes2::Vec2 m = sub(p, o.centre);
    const float b = dot(m, dir);
    const float c = dot(m, m) - o.radius * o.radius;
    const float disc = b * b - c;
    if (disc < 0.0f) continue;
    const float root = std::sqrt(disc);
    float t = -b - root;
    if (t < 0.0f) t = -b + root;  // starting inside: where it leaves
    if (t < 0.0f || t > best) continue;
    if (t < body.collisionRadius) return false;
    best = t;
  }
  freeLength = best;
  freeOffset = scale(dir, best);
  return best > 0.0f;
}

bool groundVehicleSteer(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& target,
                        ManoeuvreState& manoeuvre, SteerDecision& out) {
  AIBreadcrumbs::write("AIPlanInterpreter/GroundSteering", 1);
  if (!body.hasPhysics || !body.hasCollision) return false;
  const tes2::Vec2 p{body.position.x, body.position.z};
  const tes2::Vec2 f = unitPlaneVector({body.forward.x, body.forward.z});
  const tes2::Vec2 side = unitPlaneVector({f.y, -f.x});
  float c = 1.0f, a = 1.0f;
  if (target.lengthSquared() > 0.0f) {
    c = dot(f, target);
    a = sideAngle(target, side);
  }
  // A target dead astern turns one way: its side angle is exactly 0 there, and
  // with no side to turn to the heading behind came out 0 as well, so a jeep
  // fresh from its spawner with its path straight behind it drove off ahead at
  // full throttle, never turning, until it ran into what stood there.
  const float m = a < 0.0f ? -1.0f : 1.0f;
  const float along = body.velocity.x * f.x + body.velocity.z * f.y;
  const float d = signOf(along);
  const tes2::Vec2 travel = d == 0.0f ? f : scale(f, d);
  const float R = body.turnRadius;
  const float halfR = 0.5f * R;
  const float behindAngle = m * c_steeringPi - a;
  out.present = d;
  out.wanted = 0.0f;
  out.heading = a;
  tes2::Vec2 mn, mx, exit, freeOffset;
  float freeLength = 0.0f;
  const bool aheadNarrow = c > 0.0f && std::fabs(a) < 30.0f * c_deg2Rad;

  switch (manoeuvre.state) {
    case 0: {
      if (c >= 0.0f) {
        out.wanted = 1.0f;
        break;
      }
      out.heading = behindAngle;
      const bool room = roomAlong(world, body, p, f, mn, mx, exit, freeOffset, freeLength);
      if (room && freeLength <= R && std::fabs(a) > c_manoeuvreAngle &&
          std::fmin(mx.x - mn.x, mx.y - mn.y) >= halfR) {
        if (freeLength >= 0.25f * R) {
          // Which side of the area leaves more room: the target's or the other.
          tes2::Vec2 sideExitA, sideExitB;
          const tes2::Vec2 toTarget = scale(side, m);
          const bool okA = rayExitFromRect(mn, mx, toTarget, p, sideExitA);
          const bool okB = rayExitFromRect(mn, mx, scale(toTarget, -1.0f), p, sideExitB);
          const bool away = okA && okB && length(sub(sideExitB, p)) > length(sub(sideExitA, p));
          const float lateral = away ? -1.0f : 1.0f;
          const float reach = std::fmin(freeLength, halfR);
          tes2::Vec2 dir = unitPlaneVector(add(f, scale(toTarget, lateral)));
          manoeuvre.point = add(p, scale(dir, reach));
          manoeuvre.state = away ? 4 : 2;
        } else {
          const tes2::Vec2 diag{0.7071f * (freeOffset.x - freeOffset.y), 0.7071f * (freeOffset.x + freeOffset.y)};
          manoeuvre.point = sub(p, diag);
          manoeuvre.state = 7;
        }
      } else {
        manoeuvre.state = room && freeLength > R ? 9 : 8;
      }
      break;
    }
    case 2:
    case 4:
    case 3:
    case 5:
    case 6:
    case 7: {
      const bool forwardPhase = manoeuvre.state == 2 || manoeuvre.state == 4;
      const tes2::Vec2 offset = sub(manoeuvre.point, p);
      const tes2::Vec2 phaseDir = forwardPhase ? f : scale(f, -1.0f);
      if (!roomAlong(world, body, p, phaseDir, mn, mx, exit, freeOffset, freeLength)) {
        manoeuvre.state = 0;
        break;
      }
      const float room2 = std::fmin(freeLength * freeLength, halfR * halfR);
      const bool passed = dot(offset, phaseDir) < 0.0f;
      const bool reached = offset.lengthSquared() < 1.0f || room2 < 0.25f;
      if (aheadNarrow || passed || reached) {
        if (manoeuvre.state == 2 || manoeuvre.state == 4) {
          // Back up half a radius, within the free room behind.
          tes2::Vec2 backExit, backOffset;
          float backLength = 0.0f;
          if (!aheadNarrow && roomAlong(world, body, p, scale(f, -1.0f), mn, mx, backExit, backOffset, backLength) &&
              backLength > body.collisionRadius * 1.1f) {
            manoeuvre.point = sub(p, scale(f, std::fmin(backLength - body.collisionRadius, halfR)));
            manoeuvre.state += 1;
            out.wanted = -1.0f;
            out.heading = -behindAngle;
            break;
          }
        }
        manoeuvre.state = 0;
        out.wanted = c >= 0.0f ? 1.0f : 0.0f;
        out.heading = c >= 0.0f ? a : behindAngle;
        break;
      }
      const tes2::Vec2 toPoint = unitPlaneVector(offset);
      const float pointAngle = sideAngle(toPoint, side);
      if (forwardPhase) {
        out.wanted = 1.0f;
        out.heading = pointAngle;
      } else {
        // Reversing: the point lies behind; steer the nose away from it.
        out.wanted = -1.0f;
        out.heading = -(signOf(pointAngle) * c_steeringPi - pointAngle);
      }
      break;
    }
    case 8: {
      tes2::Vec2 aheadExit, aheadOffset, backExit, backOffset;
      float aheadLength = 0.0f, backLength = 0.0f;
      const bool inArea = roomAlong(world, body, p, f, mn, mx, aheadExit, aheadOffset, aheadLength);
      const bool back = inArea && roomAlong(world, body, p, scale(f, -1.0f), mn, mx, backExit, backOffset, backLength);
      out.heading = c >= 0.0f ? a : behindAngle;
      if (!aheadNarrow && inArea && back && aheadLength < R && backLength > 1.1f * body.collisionRadius) {
        out.wanted = -1.0f;
        out.heading = -out.heading;
      } else {
        manoeuvre.state = 0;
      }
      break;
    }
    case 9: {
      out.heading = c >= 0.0f ? a : behindAngle;
      if (roomAlong(world, body, p, travel, mn, mx, exit, freeOffset, freeLength) && freeLength >= R)
        out.wanted = 1.0f;
      else
        manoeuvre.state = 0;
      break;
    }
    default:
      manoeuvre.state = 0;
      break;
  }
  return true;
}

bool GroundHeadway::adjust(const VehicleBody& body, float now, const tes2::Vec2& aim, int32_t manoeuvre,
                           SteerDecision& decision) {
  const tes2::Vec2 p{body.position.x, body.position.z};
  const tes2::Vec2 f = unitPlaneVector({body.forward.x, body.forward.z});
  // A vehicle put somewhere else (a new life, another seat) or a long pause:
  // nothing held it. A short pause (the plans that drive it change) does not
  // count as time held, nor as time backing.
  if (m_last < 0.0f || now < m_last || now - m_last > c_pauseSeconds || length(sub(p, m_lastAt)) > 5.0f) {
    *this = GroundHeadway{};
  } else if (const float gap = now - m_last; gap > 0.5f) {
    m_since += gap;
    if (m_backUntil >= 0.0f) m_backUntil += gap;
  }
  m_last = now;
  m_lastAt = p;
  const tes2::Vec2 toAim = sub(aim, p);
  const float distance = length(toAim);
  const tes2::Vec2 target = distance > 0.0f ? scale(toAim, 1.0f / distance) : tes2::Vec2{0.0f, 0.0f};
  if (m_backUntil >= 0.0f) {
    const float room = std::fmax(0.5f * body.turnRadius, c_backDistance);
    if (now < m_backUntil && length(sub(p, m_backFrom)) < room) {
      const float c = dot(f, target);
      const tes2::Vec2 side = unitPlaneVector({f.y, -f.x});
      const float a = distance > 0.0f ? sideAngle(target, side) : 0.0f;
      const float m = a < 0.0f ? -1.0f : 1.0f;
      // The heading a forward drive would take; backing, the nose comes round
      // the same way with the steering the other way, as the steering's own
      // back out does.
      const float ahead = c >= 0.0f ? a : m * c_steeringPi - a;
      decision.wanted = m_backWay;
      decision.heading = m_side * (m_backWay < 0.0f ? -ahead : ahead);
      return true;
    }
    // A back out that could not go either (the vehicle wedged) steers the
    // other way round next time.
    m_side = length(sub(p, m_backFrom)) < c_headwayDistance ? -m_side : 1.0f;
    m_backUntil = -1.0f;
    m_watching = false;
  }
  // Headway is coming nearer the aim, or a new aim (the path goes on). A
  // vehicle scraping to and fro along a wall moves, but comes no nearer; one
  // that turns on the spot (a tank) makes headway by turning as well. The
  // steering's own manoeuvres go away from the aim for a while on purpose.
  const bool manoeuvring = (manoeuvre >= 2 && manoeuvre <= 7) || manoeuvre == 9;
  const bool turned = body.turnRadius <= 0.0f && std::acos(clampUnit(dot(f, m_fromForward))) > c_headwayTurn;
  if (manoeuvring || !m_watching || distance < m_fromDistance - c_headwayDistance ||
      length(sub(aim, m_fromAim)) > c_aimMoved || turned) {
    m_watching = true;
    m_fromAim = aim;
    m_fromDistance = distance;
    m_fromForward = f;
    m_since = now;
    return false;
  }
  if (now - m_since < c_heldSeconds) return false;
  // A turn on the spot drives forward.
  m_backWay = decision.wanted < 0.0f ? 1.0f : -1.0f;
  m_backUntil = now + c_backSeconds;
  m_backFrom = p;
  m_watching = false;
  return adjust(body, now, aim, manoeuvre, decision);
}

}  // namespace orka::ks::ai
