#include "menus/SubmarinePage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orka::ks {
namespace {

// Terrain and template values come from scripts: a value out of the int range
// is clamped and one that is not a number reads as 0.
int32_t toInt(float value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

}  // namespace

SubmarinePage::SubmarinePage(ISubmarinePageHost* host) : m_host(host) {}

bool SubmarinePage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerVisible("ShowSubmarine", c_path);
  registerBoolData(system, &m_showPeriscope, "ShowPeriscope", c_path);
  registerFloatData(system, &m_diveAngle, "DiveAngle", c_path);
  registerFloatData(system, &m_directionAngle, "DirectionAngle", c_path);
  registerFloatData(system, &m_depth, "Depth", c_path);
  registerFloatData(system, &m_maxDepth, "MaxDepth", c_path);
  registerFloatData(system, &m_waterDepth, "WaterDepth", c_path);
  registerFloatData(system, &m_wantedDepth, "WantedDepth", c_path);
  registerIntData(system, &m_maximumDepth, "MaximumDepth", c_path);
  registerIntData(system, &m_oxygen, "Oxygen", c_path);
  registerBoolData(system, &m_showDepthHud, "ShowDepthHud", c_path);
  return true;
}

bool SubmarinePage::registerFunctions() {
  if (m_system)
    menus::registerPageFunction(*m_system, "ShowDepthHudDone", this, &SubmarinePage::showDepthHudDone, c_path);
  return true;
}

void SubmarinePage::hide() {
  m_visible = false;
  m_showPeriscope = false;
  m_showDepthHud = false;
}

bool SubmarinePage::showDepthHudDone() {
  if (m_host) m_host->setFullscreenMap(true);
  return true;
}

void SubmarinePage::updateFromVehicle(IHudSubmarine& boat, const tes2::Vec3& view) {
  const tes2::Vec3 right = boat.getRightAxis();
  const tes2::Vec3 forward = boat.getForwardAxis();
  const tes2::Vec3 position = boat.getPosition();

  // The pitch of the bow: its height over its run along the ground.
  m_diveAngle = std::atan2(forward.y, std::sqrt(forward.x * forward.x + forward.z * forward.z));
  float direction = std::atan2(tes2::dot(right, view), tes2::dot(forward, view));

  float setting = 0.0f;
  float wanted = boat.getDiveSetting(setting) ? -setting : 0.0f;

  show();
  m_oxygen = toInt(boat.getOxygenLevel() * 100.0f);

  const float ground = m_host ? m_host->getGroundHeight(position.x, position.z) : 0.0f;
  const float water = m_host ? m_host->getWaterLevel(position.x, position.z) : 0.0f;
  m_waterDepth = water - ground;
  m_maximumDepth = toInt(m_waterDepth);

  const SubmarineTemplateValues* values = boat.getSubmarineValues();
  const SubmarineTemplateValues limits = values ? *values : SubmarineTemplateValues{};
  float depth = boat.getDepth();
  float maxDepth = limits.maxDepth == -1.0f ? static_cast<float>(m_maximumDepth) : limits.maxDepth;

  m_showPeriscope = depth <= limits.periscopeMaxDepth;
  if (depth > limits.periscopeMaxDepth) {
    if (!m_showDepthHud) m_depthAtSwitch = depth;
    m_showDepthHud = true;
  } else if (m_showDepthHud && m_depthAtSwitch - depth > c_depthHudHysteresis) {
    m_showDepthHud = false;
    if (m_host) m_host->setFullscreenMap(false);
  }

  wanted = std::min(wanted, 0.75f * static_cast<float>(m_maximumDepth));
  if (static_cast<float>(m_maximumDepth) < maxDepth) maxDepth = c_noDepthLimit;
  if (values) {
    depth -= values->hudDepthModifier;
    maxDepth -= values->hudDepthModifier;
    direction -= values->hudDirModifier;
  }
  m_depth = std::max(depth, 0.0f);
  m_maxDepth = maxDepth;
  m_directionAngle = direction;
  m_wantedDepth = wanted;
}

}  // namespace orka::ks
