#include "ai/planinterpreter/LodMoves.h"

#include <algorithm>
#include <cmath>

namespace orka::ks::ai {

namespace {

constexpr float c_lodUnitSlack = 1.1920929e-7f;
constexpr float c_lodHalfPi = 1.5707964f;
constexpr float c_lodPi = 3.1415927f;

float lodSign(float a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); }

tes2::Mat4 lodFrameWithRows(const tes2::Mat4& base, const tes2::Vec3& right, const tes2::Vec3& up, const tes2::Vec3& forward,
                    const tes2::Vec3& position) {
  tes2::Mat4 out = base;
  out.setRow(0, right, 0.0f);
  out.setRow(1, up, 0.0f);
  out.setRow(2, forward, 0.0f);
  out.setRow(3, position, 1.0f);
  return out;
}

// The height on the ground: sinking by the step while well above it.
float lodGroundHeight(float y0, const GroundSample& g, float lodHeight) {
  if (y0 > g.height && y0 - g.height > 2.0f * g.step) return y0 - g.step;
  return g.height + lodHeight;
}

}  // namespace

tes2::Vec2 lodNormalised(const tes2::Vec2& v) {
  const float squared = v.lengthSquared();
  if (std::fabs(squared - 1.0f) <= c_lodUnitSlack) return v;
  if (squared < 1.4210855e-14f) return {0.0f, 0.0f};
  const float length = std::sqrt(squared);
  return {v.x / length, v.y / length};
}

tes2::Vec3 lodNormalised(const tes2::Vec3& v) {
  const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (std::fabs(squared - 1.0f) <= c_lodUnitSlack) return v;
  if (squared < c_lodUnitSlack) return {0.0f, 0.0f, 0.0f};
  return v * (1.0f / std::sqrt(squared));
}

tes2::Vec3 rotateInPlane(const tes2::Vec3& d, float angle) {
  const float a = std::clamp(angle, -1000.0f, 1000.0f);
  const float c = std::cos(a), s = std::sin(a);
  return {c * d.x - s * d.z, 0.0f, s * d.x + c * d.z};
}

float poseSpeed(float maxSpeed, int32_t pose) {
  switch (pose) {
    case 1:
      return maxSpeed;
    case 2:
      return maxSpeed * 0.5f;
    case 3:
      return maxSpeed * 0.25f;
    default:
      return 0.0f;
  }
}

bool mediumStep(const tes2::Mat4& transform, const tes2::Vec2& target, float tolerance, const MobileValues& mobile,
                float dt, const MediumMove& move, ILodGround& ground, tes2::Mat4& out) {
  const tes2::Vec3 position = transform.row(3);
  const tes2::Vec3 forwardRow = transform.row(2);
  tes2::Vec2 p{position.x, position.z};
  const tes2::Vec2 d{target.x - p.x, target.y - p.y};
  const float dist = std::sqrt(d.lengthSquared());
  if (tolerance > dist) return false;
  const tes2::Vec2 u{d.x / dist, d.y / dist};
  const tes2::Vec2 halfUnit{0.5f * forwardRow.x, 0.5f * forwardRow.z};

  tes2::Vec3 g;
  if (move.kind == MediumMove::Soldier) {
    const float speed = poseSpeed(mobile.maxSpeed, move.pose);
    if (dt * speed <= dist) {
      p = {p.x + u.x * speed * dt, p.y + u.y * speed * dt};
      g = {u.x, 0.0f, u.y};
    } else if (dist > 0.5f || !move.halfUnitRule) {
      p = {p.x + d.x, p.y + d.y};
      g = {d.x, 0.0f, d.y};
    } else {
      p = {p.x + halfUnit.x, p.y + halfUnit.y};
      g = forwardRow;
    }
  } else {
    const tes2::Vec2 f = lodNormalised(tes2::Vec2{forwardRow.x, forwardRow.z});
    const float c = u.x * f.x + u.y * f.y;
    const float s = std::clamp(f.y * u.x - f.x * u.y, -1.0f, 1.0f);
    float a = std::acos(s) - c_lodHalfPi;
    if (c < 0.0f) a = lodSign(a) * c_lodPi - a;
    const float v = mobile.maxSpeed * transform.row(1).y * std::max(c, 0.2f) * move.speedFactor;
    const float maxTurn = std::max(dt * v / std::max(mobile.turnRadius, 1.0f), c_lodHalfPi * 0.0025f);
    // Straight behind the error reads 0 though the target is half a turn
    // away: the vehicle keeps its facing rather than spinning round at once.
    const bool behind = c < 0.0f && a == 0.0f;
    if (maxTurn < 2.0f * c_lodPi && (std::fabs(a) > maxTurn || behind))
      g = rotateInPlane({f.x, 0.0f, f.y}, lodSign(a) * maxTurn);
    else
      g = {d.x, 0.0f, d.y};
    if (dist < dt * v) {
      if (dist > 0.5f || !move.halfUnitRule)
        p = {p.x + d.x, p.y + d.y};
      else
        p = {p.x + halfUnit.x, p.y + halfUnit.y};
    } else {
      p = {p.x + u.x * dt * v, p.y + u.y * dt * v};
    }
  }
  g = lodNormalised(g);

  float y = 0.0f;
  tes2::Vec3 up;
  tes2::Vec3 right;
  if (move.kind == MediumMove::Boat) {
    const GroundSample terrain = ground.ground(p.x, p.y);
    const float water = ground.waterLevel(p.x, p.y);
    if (water - mobile.lodHeight > terrain.height) {
      y = water + mobile.lodHeight;
      up = {0.0f, 1.0f, 0.0f};
    } else {
      y = terrain.height + move.boxHeight * 0.5f;
      up = terrain.normal;
    }
    right = tes2::cross(up, g);
    g = tes2::cross(right, up);
  } else {
    const GroundSample sample = ground.ground(p.x, p.y);
    y = lodGroundHeight(position.y, sample, mobile.lodHeight);
    if (move.kind == MediumMove::Soldier && move.pose != 3) {
      up = {0.0f, 1.0f, 0.0f};
      right = tes2::cross(up, g);
    } else {
      if (move.kind == MediumMove::Soldier) y -= 0.5f;
      up = sample.normal;
      right = lodNormalised(tes2::cross(up, g));
      g = lodNormalised(tes2::cross(right, up));
    }
  }
  out = lodFrameWithRows(transform, right, up, g, {p.x, y, p.y});
  return true;
}

float lightStepLength(float maxSpeed, float dt, bool soldier, int32_t pose) {
  return soldier ? poseSpeed(maxSpeed, pose) * dt : maxSpeed * dt * 0.65f;
}

void lightStep(const tes2::Mat4& transform, const tes2::Vec2& pathPoint, float maxSpeed, float dt, bool soldier,
               int32_t pose, ILodGround& ground, tes2::Mat4& out) {
  const tes2::Vec3 position = transform.row(3);
  const tes2::Vec2 u = lodNormalised(tes2::Vec2{pathPoint.x - position.x, pathPoint.y - position.z});
  if (u.x == 0.0f && u.y == 0.0f) {
    out = transform;
    return;
  }
  const float step = lightStepLength(maxSpeed, dt, soldier, pose);
  const float x = position.x + u.x * step;
  const float z = position.z + u.y * step;
  // Over water the surface it keeps its height above is the water's: above
  // the basin's floor a boat rose out of the water as the floor rose.
  const auto surface = [&](float sx, float sz, float floor) {
    return soldier ? floor : std::max(floor, ground.waterLevel(sx, sz));
  };
  const float h0 = surface(position.x, position.z, ground.ground(position.x, position.z).height);
  const GroundSample there = ground.ground(x, z);
  const float y = position.y - h0 + surface(x, z, there.height);
  const tes2::Vec3 f{u.x, 0.0f, u.y};
  if (soldier) {
    const tes2::Vec3 up{0.0f, 1.0f, 0.0f};
    out = lodFrameWithRows(transform, tes2::cross(up, f), up, f, {x, y, z});
    return;
  }
  const tes2::Vec3 right = tes2::cross(there.normal, f);
  out = lodFrameWithRows(transform, right, there.normal, tes2::cross(right, there.normal), {x, y, z});
}

tes2::Vec2 LightHeadway::aim(const tes2::Vec3& at, const tes2::Vec2& point, float step) {
  if (m_stepped) {
    const float dx = at.x - m_from.x, dz = at.z - m_from.z;
    if (std::hypot(dx, dz) > 4.0f * m_step + 2.0f) {
      // Put somewhere else (a new life, a seat): nothing held it.
      *this = LightHeadway{};
    } else {
      m_made += dx * m_way.x + dz * m_way.y;
      m_wanted += m_step;
      if (++m_steps >= c_window) {
        if (m_made < 0.25f * m_wanted) {
          // Held on the way aside as well: the other side.
          m_right = m_aside > 0 ? !m_right : true;
          m_aside = std::clamp(int(std::ceil(c_asideDistance / m_step)), 2, 100);
        }
        m_steps = 0;
        m_made = m_wanted = 0.0f;
      }
    }
  }
  m_stepped = false;
  const tes2::Vec2 u = lodNormalised(tes2::Vec2{point.x - at.x, point.y - at.z});
  if (step <= 0.0f || (u.x == 0.0f && u.y == 0.0f)) return point;
  tes2::Vec2 way = u;
  if (m_aside > 0) {
    --m_aside;
    // Sideways, still a little on to the right, a little back to the left
    // (to go round what holds it from the other side): the right of forward
    // (x, z) is (z, -x).
    const float c = m_right ? 0.34f : -0.34f, s = m_right ? 0.94f : -0.94f;
    way = {c * u.x + s * u.y, c * u.y - s * u.x};
  }
  m_from = at;
  m_way = way;
  m_step = step;
  m_stepped = true;
  return way.x == u.x && way.y == u.y ? point : tes2::Vec2{at.x + way.x, at.z + way.y};
}

}  // namespace orka::ks::ai
