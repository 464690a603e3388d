#include <cmath>
#include <string>

#include "engine/core/Angles.h"
#include "engine/io/IStream.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ScriptText.h"
#include "engine/world/WorldObject.h"

namespace orka::tes2::world {

namespace {

constexpr float c_degreesPerRadian = 57.2957795f;

Vec3 normalised(const Vec3& v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vec3(v.x / length, v.y / length, v.z / length) : Vec3();
}

// (yaw, pitch, roll) in degrees of the rows right, up, forward.
Vec3 writerAngles(const Mat4& m) {
  Vec3 right = m.row(0);
  Vec3 up = m.row(1);
  Vec3 forward = m.row(2);
  // c = forward x (0, 1, 0)
  Vec3 c = normalised(Vec3(-forward.z, 0.0f, forward.x));
  float d = right.x * c.x + right.y * c.y + right.z * c.z;
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  float roll = 180.0f - static_cast<float>(clampedAcos(d)) * c_degreesPerRadian;
  if (right.y < 0.0f) roll = -roll;
  float pitch = -static_cast<float>(clampedAsin(forward.y)) * c_degreesPerRadian;
  Vec3 h;
  float yaw;
  if (std::fabs(forward.y) < 0.95f) {
    h = normalised(Vec3(forward.x, 0.0f, forward.z));
    yaw = static_cast<float>(clampedAcos(h.z)) * c_degreesPerRadian;
  } else {
    h = normalised(Vec3(up.x, 0.0f, up.z));
    yaw = static_cast<float>(clampedAcos(h.z)) * c_degreesPerRadian;
    if (pitch < 0.0f) yaw += 180.0f;
  }
  if (h.x < 0.0f) yaw = 360.0f - yaw;
  if (yaw > 180.0f) yaw -= 360.0f;
  if (yaw < -180.0f) yaw += 360.0f;
  return {yaw, pitch, roll};
}

}  // namespace

bool ObjectImpl::writeObjectScript(io::IBasicStream* out) {
  std::string text = "Object.create " + (m_template ? scriptName(m_template->getName()) : std::string()) + " \n";
  const std::string& name = getName();
  if (!name.empty()) text += "Object.name " + scriptName(name) + "\n";
  text += "Object.absolutePosition " + scriptVector(getPosition()) + "\n";
  Vec3 angles = writerAngles(getTransform());
  if (angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f)
    text += "Object.rotation " + scriptVector(angles) + "\n";
  out->write(text.data(), static_cast<uint32_t>(text.size()));
  if (auto* geometry = m_geometry ? static_cast<IScriptWriter*>(m_geometry->queryInterface(IID_IScriptWriter)) : nullptr)
    geometry->writeScript(out);
  return true;
}

}  // namespace orka::tes2::world
