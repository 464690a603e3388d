#include "ai/bot/world/AIObjectInformation.h"

#include <algorithm>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/core/CurveTables.h"

namespace orka::ks::ai {

AIObjectInformation::AIObjectInformation(AIObjectAdapter& aiObject, uint32_t types, float allowedTimeDiff,
                                         float basicTemperature)
    : m_types(types),
      m_allowedTimeDiff(allowedTimeDiff),
      m_temperature(basicTemperature),
      m_basicTemperature(basicTemperature),
      m_aiObject(&aiObject) {}

AIObjectInformation::~AIObjectInformation() {
  for (InformationPart*& part : m_parts) {
    delete part;
    part = nullptr;
  }
}

float AIObjectInformation::getCertaintyNow() const {
  AIClock* clock = AIClock::instance();
  return getCertainty(clock ? clock->now() : 0.0f);
}

bool AIObjectInformation::addPart(InformationPart* part) {
  if (!part) return false;
  const int index = part->getIndex();
  if (index < 0 || index >= c_partCount || m_parts[size_t(index)]) return false;
  m_parts[size_t(index)] = part;
  m_partMask |= 1u << index;
  return true;
}

InformationPart* AIObjectInformation::getPart(int index) const {
  return index >= 0 && index < c_partCount ? m_parts[size_t(index)] : nullptr;
}

float AIObjectInformation::getCircleRadius() const { return m_parts[0] ? m_parts[0]->getRadius() : 0.0f; }

void AIObjectInformation::updateCondition(float time) {
  InformationPart* unit = m_parts[c_unitPart];
  if (!(m_partMask & (1u << c_unitPart)) || !unit) return;
  float ratio = 1.0f;
  if (InformationPart* physical = m_parts[0]) {
    physical->update(time);
    ratio = physical->getRatio();
  }
  unit->setConditionFactor(0.25f + 0.5f * curveLookupLinear(unit->getAmmunitionRatio()) +
                           0.25f * curveLookupLinear(ratio));
}

void AIObjectInformation::updateParts(float time) {
  for (InformationPart* part : m_parts)
    if (part) part->update(time);
}

// --- Full ---

FullInformation::FullInformation(AIObjectAdapter& aiObject, uint32_t types, float basicTemperature,
                                 float allowedTimeDiff, float time)
    : AIObjectInformation(aiObject, types, allowedTimeDiff, basicTemperature) {
  // Early enough that the first update at the creation time runs the parts.
  m_snapshotTime = time - 2.0f * allowedTimeDiff;
}

void FullInformation::update(float time) {
  if (!(m_snapshotTime + m_allowedTimeDiff < time)) return;
  updateCondition(time);
  updateParts(time);
}

tes2::Vec3 FullInformation::getPosition() const { return m_aiObject->getPosition(); }

tes2::Mat4 FullInformation::getTransform() const { return m_aiObject->getTransform(); }

int32_t FullInformation::getSide() const { return m_aiObject->getSide(); }

// --- Degenerating ---

DegeneratingInformation::DegeneratingInformation(AIObjectAdapter& aiObject, uint32_t types, float degeneration,
                                                 float basicTemperature, float allowedTimeDiff, float time,
                                                 int32_t sideIndex)
    : AIObjectInformation(aiObject, types, allowedTimeDiff, basicTemperature),
      m_lastPerceivedTime(time),
      m_degeneration(degeneration),
      m_side(aiObject.getSide()),
      m_sideIndex(sideIndex) {
  m_snapshotTime = -1.0f;
}

float DegeneratingInformation::getCertainty(float time) const {
  const float age = time - m_lastPerceivedTime;
  // Without degeneration the knowledge does not fade; it is simply old once
  // the moment of perception has passed (and never a division by zero).
  if (m_degeneration == 0.0f) return age <= 0.0f ? 1.0f : 0.0f;
  return 1.0f - curveLookupLinear(age / m_degeneration);
}

void DegeneratingInformation::update(float time) {
  if (time <= m_snapshotTime + m_allowedTimeDiff) {
    m_lastPerceivedTime = time;
    return;
  }
  m_position = m_aiObject->getPosition();
  m_transform = m_aiObject->getTransform();
  m_side = m_aiObject->getSide();
  updateCondition(time);
  updateParts(time);
  m_snapshotTime = time;
  if (m_aiObject->isPrimary()) m_aiObject->refreshInGrid(m_sideIndex);
  m_lastPerceivedTime = time;
}

void DegeneratingInformation::raiseCertainty(float time, float level) {
  level = std::clamp(level, 0.0f, 1.0f);
  if (getCertaintyNow() >= level) return;
  update(time);
  if (m_degeneration == 0.0f) return;
  // Perceived long enough ago that the certainty now is the level asked for.
  m_snapshotTime = -1.0f;
  update(time - 1.0f / (level * m_degeneration));
}

}  // namespace orka::ks::ai
