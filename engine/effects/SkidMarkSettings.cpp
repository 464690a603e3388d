#include "engine/effects/SkidMarkSettings.h"

#include "engine/core/Debug.h"

namespace orka::tes2::effects {

SkidMarkSettings::SkidMarkSettings() {
  for (Vec4& levels : m_triggerLevels) levels = Vec4(0.75f, 0.25f, 0.75f, 0.5f);
}

SkidMarkSettings::~SkidMarkSettings() { attach(nullptr, nullptr); }

void SkidMarkSettings::attach(IBase* attachment, ISkidMarkRenderer* renderer) {
  if (attachment) attachment->addRef();
  if (renderer) renderer->addRef();
  if (m_attachment) m_attachment->release();
  if (m_renderer) m_renderer->release();
  m_attachment = attachment;
  m_renderer = renderer;
}

void SkidMarkSettings::setEnable(bool on) {
  m_enableRequested = on;
  m_active = on && m_attachment && m_renderer;
}

bool SkidMarkSettings::setMaterialTrigLevels(uint32_t material, const Vec4& levels) {
  if (material >= c_materialCount) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "skidMark.setMaterialTrigLevels: material " << material
                                    << " is outside 0 to " << (c_materialCount - 1);
    return false;
  }
  m_triggerLevels[material] = levels;
  return true;
}

// Lives until exit, when it lets its references go.
SkidMarkSettings& skidMarkSettings() {
  static SkidMarkSettings settings;
  return settings;
}

uint32_t& numSkidMarks() {
  static uint32_t count = 20;
  return count;
}

}  // namespace orka::tes2::effects
