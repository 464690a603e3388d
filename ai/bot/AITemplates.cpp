#include "ai/bot/AITemplates.h"

#include <algorithm>

namespace orka::ks::ai {

AITemplate::~AITemplate() {
  for (AITemplatePlugIn*& plugIn : m_plugIns) {
    if (plugIn) plugIn->release();
    plugIn = nullptr;
  }
}

void AITemplate::addPlugIn(AITemplatePlugIn* plugIn) {
  if (!plugIn) return;
  int kind = plugIn->getKindIndex();
  if (kind < 0 || kind >= AITemplatePlugIn::c_kindCount) return;
  // Reference first: the plug-in may already sit in this slot.
  plugIn->addRef();
  if (AITemplatePlugIn* old = m_plugIns[size_t(kind)]) old->release();
  m_plugIns[size_t(kind)] = plugIn;
  m_kindMask |= 1u << kind;
}

AITemplatePlugIn* AITemplate::getPlugIn(int kindIndex) const {
  if (kindIndex < 0 || kindIndex >= AITemplatePlugIn::c_kindCount) return nullptr;
  return m_plugIns[size_t(kindIndex)];
}

AIWeaponTemplate::AIWeaponTemplate(int32_t count) : m_values(size_t(std::max(count, 0)), 0.0f) {}

}  // namespace orka::ks::ai
