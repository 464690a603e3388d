#include "engine/geom/TreeSway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/ProcessRandom.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_twoPi = 6.2831853f;
constexpr float c_tinySquared = 1.4210855e-14f;

struct SharedForce {
  float initialForce = 0.0f;
  float startPhase = 0.0f;
  bool restart = true;
};

SharedForce& sharedForce() {
  static SharedForce s_force;
  return s_force;
}

// (0, 2^24] from the shared generator's next state, over 2^24.
float unitDraw() {
  int32_t r = globalRandom().next();
  return float((uint32_t(r) >> 8) * 2u + 2u) * 5.9604645e-8f;
}

float clampAngle(float a) { return std::clamp(a, -1000.0f, 1000.0f); }

Vec2 normalised(const Vec2& v) {
  float ls = v.lengthSquared();
  if (ls < c_tinySquared) return {0.0f, 0.0f};
  float inv = 1.0f / std::sqrt(ls);
  return {v.x * inv, v.y * inv};
}

// v times the inverse of m's 3x3 part (row vectors); v itself when m has none.
Vec3 intoFrame(const Mat4& m, const Vec3& v) {
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
  const float det = a * c00 + b * c01 + c * c02;
  if (std::fabs(det) < 1e-20f) return v;
  const float inv = 1.0f / det;
  // Rows of the inverse.
  const Vec3 r0{c00 * inv, (c * h - b * i) * inv, (b * f - c * e) * inv};
  const Vec3 r1{c01 * inv, (a * i - c * g) * inv, (c * d - a * f) * inv};
  const Vec3 r2{c02 * inv, (b * g - a * h) * inv, (a * e - b * d) * inv};
  return {v.x * r0.x + v.y * r1.x + v.z * r2.x, v.x * r0.y + v.y * r1.y + v.z * r2.y,
          v.x * r0.z + v.y * r1.z + v.z * r2.z};
}

}  // namespace

SwayOutput& swayOutput() {
  static SwayOutput s_output;
  return s_output;
}

void resetSharedSwayForce() { sharedForce() = SharedForce(); }

TreeSwaySettings::TreeSwaySettings() {
  m_secondFrequency = unitDraw() * 0.5f * m_periodSeconds;
  float theta = unitDraw() * c_twoPi;
  setDirection({std::cos(theta), std::sin(theta)});
}

void TreeSwaySettings::setDirection(const Vec2& direction) {
  m_direction = normalised(direction);
  m_cross = {-std::fabs(m_direction.y), std::fabs(m_direction.x)};
}

void TreeSwaySettings::setPeriodSeconds(float v) {
  m_periodSeconds = v;
  m_secondFrequency = unitDraw() * 0.5f * v;
}

bool TreeSwaySettings::read(io::IBasicStream* stream) {
  BinaryReader in(stream);
  float second = in.f32(), range = in.f32(), period = in.f32(), wind = in.f32();
  Vec2 direction;
  direction.x = in.f32();
  direction.y = in.f32();
  float forcePeriod = in.f32(), forceRange = in.f32(), forceLength = in.f32();
  bool enable = in.u8() != 0, forceEnable = in.u8() != 0, restart = in.u8() != 0;
  if (!in.ok()) return false;
  m_secondFrequency = second;
  m_rangeDegrees = range;
  m_periodSeconds = period;
  m_windFactor = wind;
  m_forcePeriodSeconds = forcePeriod;
  m_forceRangeDegrees = forceRange;
  m_forceLengthSeconds = forceLength;
  m_enable = enable;
  m_forceEnable = forceEnable;
  m_forceRestart = restart;
  setDirection(direction);
  return true;
}

bool TreeSwaySettings::write(io::IBasicStream* stream) const {
  BinaryWriter out(stream);
  for (float v : {m_secondFrequency, m_rangeDegrees, m_periodSeconds, m_windFactor, m_direction.x,
                  m_direction.y, m_forcePeriodSeconds, m_forceRangeDegrees, m_forceLengthSeconds})
    out.f32(v);
  out.u8(m_enable);
  out.u8(m_forceEnable);
  out.u8(m_forceRestart);
  return out.ok();
}

TreeSway::TreeSway() {
  m_phase1 = unitDraw() * c_twoPi;
  m_phase2 = unitDraw() * c_twoPi;
  m_speed = 1.0f + float((uint32_t(globalRandom().next()) >> 8) * 2u + 2u) * 2.3841858e-8f;
}

void TreeSway::evaluate(float t, const TreeSwaySettings& w, float s) {
  SwayOutput& out = swayOutput();
  out.rotation.setIdentity();
  out.angleX = out.angleZ = 0.0f;
  if (!w.getEnable()) return;
  const float f = w.getPeriodSeconds() * m_speed;
  const float main = std::sin(clampAngle(c_twoPi * f * t + f * m_phase1)) * w.getRangeDegrees();
  float ax = w.getDirection().x * main;
  float az = w.getDirection().y * main;
  const float g = w.getSecondFrequency() * m_speed;
  const float c = std::sin(clampAngle(c_twoPi * g * t + g * m_phase2)) * w.getWindFactor();
  ax += w.getCrossDirection().x * w.getRangeDegrees() * c;
  az += w.getCrossDirection().y * w.getRangeDegrees() * c;
  ax *= s;
  az *= s;
  out.angleX = ax;
  out.angleZ = az;
  if (w.getForceRestart()) {
    out.angleX += m_forceDirection.x * m_force * 90.0f;
    out.angleZ += m_forceDirection.y * m_force * 90.0f;
    return;
  }
  if (m_force == 0.0f || !w.getForceEnable()) return;
  SharedForce& shared = sharedForce();
  const float remaining = m_endTime - t;
  if (shared.initialForce == 0.0f) shared.initialForce = m_force;
  if (remaining < 0.0f) {
    m_force = 0.0f;
    shared.restart = true;
    shared.initialForce = 0.0f;
    return;
  }
  const float h = c_twoPi / w.getForcePeriodSeconds();
  if (shared.restart) {
    shared.restart = false;
    shared.startPhase = t * h;
  }
  const float push = std::sin(clampAngle(t * h - shared.startPhase)) * m_force * w.getForceRangeDegrees();
  out.angleX += push * m_forceDirection.x;
  out.angleZ += push * m_forceDirection.y;
  m_force = remaining / w.getForceLengthSeconds() * shared.initialForce;
}

bool TreeSway::read(io::IBasicStream* stream) {
  BinaryReader in(stream);
  float p1 = in.f32(), p2 = in.f32(), speed = in.f32();
  if (!in.ok()) return false;
  m_phase1 = p1;
  m_phase2 = p2;
  m_speed = speed;
  return true;
}

bool TreeSway::write(io::IBasicStream* stream) const {
  BinaryWriter out(stream);
  out.f32(m_phase1);
  out.f32(m_phase2);
  out.f32(m_speed);
  return out.ok();
}

void TreeSway::applySway(const Vec2& direction, const Mat4& transform, float force, float time,
                         const TreeSwaySettings& settings) {
  if (m_force != 0.0f && !settings.getForceRestart()) return;
  Vec3 local = intoFrame(transform, {direction.x, 0.0f, direction.y});
  m_forceDirection = normalised({local.z, local.x});
  applySwayForce(force, time, settings);
}

void TreeSway::applySwayForce(float force, float time, const TreeSwaySettings& settings) {
  m_force = force;
  m_endTime = time + settings.getForceLengthSeconds();
}

}  // namespace orka::tes2::geom
