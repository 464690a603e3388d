#include "ai/bot/world/AIPointLocator.h"

#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"

namespace orka::ks::ai {

namespace {

constexpr float c_sixth = 0.16666667f;

// The lower of the point's height above the water and above the ground (ties
// and unordered comparisons give the ground).
float clearanceAt(const Vec3& p) {
  tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
  if (!terrain) {
    static std::atomic<bool> s_told{false};
    if (!s_told.exchange(true)) ORKA_LOG(tes2::DTError) << "AIPointLocator: no current terrain, clearance 0";
    return 0.0f;
  }
  float ground = terrain->getHeightAbove(p);
  float water = p.y - terrain->getWaterLevel(p.x, p.z);
  return water < ground ? water : ground;
}

}  // namespace

AIPointLocator::AIPointLocator(const Vec3& position, int32_t value, int32_t parameter)
    : AILocator(nullptr, -1.0f), m_position(position), m_value(value) {
  m_parameter = parameter;
  m_partMask = 64;
  m_transform.setRow(0, Vec3(0.0f, 0.0f, 1.0f), 0.0f);
  m_transform.setRow(1, Vec3(0.0f, 1.0f, 0.0f), 0.0f);
  m_transform.setRow(2, Vec3(1.0f, 0.0f, 0.0f), 0.0f);
  m_transform.setRow(3, position, 1.0f);
}

AIPointLocator::~AIPointLocator() { m_name.clear(); }

float AIPointLocator::getClearance() const { return clearanceAt(m_position); }

float AIPointLocator::getClearanceAlong(const Vec3& offset) const {
  float length = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  float result = clearanceAt(m_position);
  Vec3 step = offset * c_sixth;
  float stepLength = length * c_sixth;
  Vec3 point = m_position + step;
  float travelled = stepLength;
  // At most five more samples: rounding can leave the running distance a hair
  // short of the length, and a tiny offset's step rounds to 0, which would
  // never end.
  for (int sample = 0; sample < 5 && travelled < length; ++sample) {
    point += step;
    float clearance = clearanceAt(point);
    if (!(result < clearance)) result = clearance;
    travelled += stepLength;
  }
  return result;
}

}  // namespace orka::ks::ai
