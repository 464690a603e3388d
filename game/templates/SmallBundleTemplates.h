#pragma once
// Three small bundle kinds: the sonar (50377) a vehicle carries, the obstacle
// (38063) that hurts soldiers touching it, and the area object (38067), a
// closed line on the ground whose sound plays near the camera.
#include <cstdint>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Vec.h"
#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

// Writes only the bundle's lines.
class SonarObjectTemplate : public tes2::world::BundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_SonarObjectTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  tes2::world::IObject* createObject() override;

  float detectionRadius = 50.0f;
  bool scanForEnemySonars = false;  // false: a passive sonar that scanning sonars find
  bool enableRadarMode = false;     // contacts above the sonar instead of below

 protected:
  ~SonarObjectTemplate() override = default;
};

// Writes only the bundle's lines.
class ObstacleTemplate : public tes2::world::BundleTemplate {
 public:
  ClassId getClassId() override { return CLSID_ObstacleTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // An Obstacle from the obstacle pool; null ("mem err" logged) without it.
  tes2::world::IObject* createObject() override;

  float damage = 5.0f;

 protected:
  ~ObstacleTemplate() override = default;
};

class AreaObjectTemplate : public tes2::world::BundleTemplate {
 public:
  AreaObjectTemplate();
  ClassId getClassId() override { return CLSID_AreaObjectTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // An AreaObject; null, with "mem err" logged, while its pool is missing.
  tes2::world::IObject* createObject() override;
  bool writeScript(tes2::io::IBasicStream* out) override;

  // Appends the corner (x along world x, y along world z) and widens the
  // bounds to it by twice the trigger radius.
  void addLinePoint(const tes2::Vec2& point);
  // Keeps the magnitude; the bounds grow to ±2|radius| and never shrink.
  void setTriggerRadius(float radius);
  float getTriggerRadius() const { return m_triggerRadius; }
  const std::vector<tes2::Vec2>& linePoints() const { return m_linePoints; }
  // Relative to the object's position.
  const tes2::BoundingBox& bounds() const { return m_bounds; }
  // Set whenever the box is extended.
  bool boundsValid() const { return m_bounds.dirty != 0; }

 protected:
  ~AreaObjectTemplate() override = default;

 private:
  std::vector<tes2::Vec2> m_linePoints;
  float m_triggerRadius = 0.0f;
  tes2::BoundingBox m_bounds;
};

}  // namespace orka::ks
