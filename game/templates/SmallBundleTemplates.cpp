// Sonar, obstacle and area object templates with their property commands.
#include "game/templates/SmallBundleTemplates.h"

#include <algorithm>
#include <cmath>

#include "engine/world/ScriptText.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ScriptLines.h"
#include "game/templates/SonarObject.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

AreaObjectTemplate* area(IObjectTemplate* t) { return static_cast<AreaObjectTemplate*>(t); }

TemplateFieldProperty<SonarObjectTemplate, float> s_detectionRadius(gameTemplateCommandList(), "detectionRadius",
                                                                    CLSID_SonarObjectTemplate, "float",
                                                                    &SonarObjectTemplate::detectionRadius);
TemplateFieldProperty<SonarObjectTemplate, bool> s_scanForEnemySonars(gameTemplateCommandList(),
                                                                      "scanForEnemySonars", CLSID_SonarObjectTemplate,
                                                                      "bool", &SonarObjectTemplate::scanForEnemySonars);
TemplateFieldProperty<SonarObjectTemplate, bool> s_enableRadarMode(gameTemplateCommandList(), "enableRadarMode",
                                                                   CLSID_SonarObjectTemplate, "bool",
                                                                   &SonarObjectTemplate::enableRadarMode);
TemplateFieldProperty<ObstacleTemplate, float> s_damage(gameTemplateCommandList(), "damage", CLSID_ObstacleTemplate,
                                                        "float", &ObstacleTemplate::damage);
TemplatePropertyCommand s_addLinePoint(gameTemplateCommandList(), "addLinePoint", CLSID_AreaObjectTemplate, "void",
                                       {"Vec2"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                         area(t)->addLinePoint(c.argVec2(0));
                                       });
TemplatePropertyCommand s_triggerRadius(
    gameTemplateCommandList(), "triggerRadius", CLSID_AreaObjectTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(area(t)->getTriggerRadius()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { area(t)->setTriggerRadius(c.argFloat(0)); });

// Widens one axis of the box to take the value.
void extend(float& low, float& high, float value) {
  low = std::min(low, value);
  high = std::max(high, value);
}

}  // namespace

IObjectTemplate* SonarObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SonarObjectTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

tes2::world::IObject* SonarObjectTemplate::createObject() {
  // A simple object, without the bundle's parts; null, with "mem err"
  // logged, while the object pool is missing.
  return new SonarObject(this);
}

IObjectTemplate* ObstacleTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ObstacleTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

AreaObjectTemplate::AreaObjectTemplate() { m_bounds.dirty = 1; }

IObjectTemplate* AreaObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_AreaObjectTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

void AreaObjectTemplate::addLinePoint(const tes2::Vec2& point) {
  m_linePoints.push_back(point);
  const float reach = 2.0f * m_triggerRadius;
  extend(m_bounds.min.x, m_bounds.max.x, point.x < 0.0f ? point.x - reach : point.x + reach);
  extend(m_bounds.min.z, m_bounds.max.z, point.y < 0.0f ? point.y - reach : point.y + reach);
  extend(m_bounds.min.y, m_bounds.max.y, 0.0f);
  m_bounds.dirty = 1;
}

void AreaObjectTemplate::setTriggerRadius(float radius) {
  m_triggerRadius = std::fabs(radius);
  const float reach = 2.0f * m_triggerRadius;
  for (float value : {-reach, reach}) {
    extend(m_bounds.min.x, m_bounds.max.x, value);
    extend(m_bounds.min.y, m_bounds.max.y, value);
    extend(m_bounds.min.z, m_bounds.max.z, value);
  }
  m_bounds.dirty = 1;
}

bool AreaObjectTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  // The radius first, so the points read back into the same bounds.
  std::string text;
  ScriptLines lines(text);
  lines.number("triggerRadius", m_triggerRadius);
  for (const tes2::Vec2& point : m_linePoints)
    lines.line("addLinePoint", tes2::world::scriptNumber(point.x) + "/" + tes2::world::scriptNumber(point.y));
  // A short write is reported, not passed off as a saved template.
  return writeAll(out, text);
}

}  // namespace orka::ks
