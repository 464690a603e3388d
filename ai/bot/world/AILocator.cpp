#include "ai/bot/world/AILocator.h"

namespace orka::ks::ai {

AILocator::AILocator(AIObjectAdapter* owner, float lastRefreshTime)
    : m_lastRefreshTime(lastRefreshTime), m_owner(owner) {}

AILocator::~AILocator() = default;

bool AILocator::addPart(AILocatorPart* part) {
  if (!part) return false;
  int kind = part->getKind();
  if (kind < 0 || kind >= c_partSlots || m_parts[kind]) return false;
  m_parts[kind].reset(part);
  m_partMask |= 1u << kind;
  return true;
}

AILocatorPart* AILocator::getPart(int kind) const {
  return kind >= 0 && kind < c_partSlots ? m_parts[kind].get() : nullptr;
}

}  // namespace orka::ks::ai
