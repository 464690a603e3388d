#pragma once
// Trees leaning in the wind and under pushes: the per-template settings the
// GeometryTemplate sway properties write, and the per-tree state evaluated
// with the tree renderer's clock into two tilt angles in degrees.
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::tes2::geom {

class TreeSwaySettings {
 public:
  TreeSwaySettings();

  // Normalised; the cross direction follows.
  void setDirection(const Vec2& direction);
  const Vec2& getDirection() const { return m_direction; }
  const Vec2& getCrossDirection() const { return m_cross; }
  void setWindFactor(float v) { m_windFactor = v; }
  float getWindFactor() const { return m_windFactor; }
  void setRangeDegrees(float v) { m_rangeDegrees = v; }
  float getRangeDegrees() const { return m_rangeDegrees; }
  // Draws a new second frequency too.
  void setPeriodSeconds(float v);
  float getPeriodSeconds() const { return m_periodSeconds; }
  void setForceRangeDegrees(float v) { m_forceRangeDegrees = v; }
  float getForceRangeDegrees() const { return m_forceRangeDegrees; }
  void setForcePeriodSeconds(float v) { m_forcePeriodSeconds = v; }
  float getForcePeriodSeconds() const { return m_forcePeriodSeconds; }
  void setForceLengthSeconds(float v) { m_forceLengthSeconds = v; }
  float getForceLengthSeconds() const { return m_forceLengthSeconds; }
  void setEnable(bool on) { m_enable = on; }
  bool getEnable() const { return m_enable; }
  void setForceEnable(bool on) { m_forceEnable = on; }
  bool getForceEnable() const { return m_forceEnable; }
  void setForceRestart(bool on) { m_forceRestart = on; }
  bool getForceRestart() const { return m_forceRestart; }
  float getSecondFrequency() const { return m_secondFrequency; }

  bool read(io::IBasicStream* stream);
  bool write(io::IBasicStream* stream) const;

 private:
  bool m_forceRestart = false;
  float m_secondFrequency = 0.0f;
  float m_rangeDegrees = 1.0f;
  float m_periodSeconds = 0.2f;
  float m_windFactor = 0.0f;
  Vec2 m_direction{1.0f, 0.0f};
  Vec2 m_cross{0.0f, 1.0f};
  float m_forcePeriodSeconds = 1.0f;
  float m_forceRangeDegrees = 10.0f;
  float m_forceLengthSeconds = 2.5f;
  bool m_enable = false;
  bool m_forceEnable = false;
};

// The result of the last evaluate, shared by all trees: read it right after.
struct SwayOutput {
  float angleX = 0.0f;
  float angleZ = 0.0f;
  Mat4 rotation;
};
SwayOutput& swayOutput();

class TreeSway {
 public:
  TreeSway();

  // scale is the caller's distance fade; it does not weaken a push.
  void evaluate(float time, const TreeSwaySettings& settings, float scale);
  bool read(io::IBasicStream* stream);
  bool write(io::IBasicStream* stream) const;
  // A push along the horizontal direction, in the frame of transform's rotation.
  void applySway(const Vec2& direction, const Mat4& transform, float force, float time,
                 const TreeSwaySettings& settings);
  void applySwayForce(float force, float time, const TreeSwaySettings& settings);

  float getForce() const { return m_force; }
  const Vec2& getForceDirection() const { return m_forceDirection; }

 private:
  float m_phase1;
  float m_phase2;
  float m_speed;
  float m_force = 0.0f;
  float m_endTime = 0.0f;
  Vec2 m_forceDirection{1.0f, 0.0f};
};

// The force record all trees share; tests put it back between cases.
void resetSharedSwayForce();

}  // namespace orka::tes2::geom
