#include "ai/bot/AILODManager.h"

namespace orka::ks::ai {

AILODManager::AILODManager(float basicLODDistance, float reachFactor)
    : m_basicLODDistance(basicLODDistance),
      m_createdLODDistance(basicLODDistance),
      m_reachFactor(reachFactor) {
  if (!s_instance) s_instance = this;
}

AILODManager::~AILODManager() {
  if (s_instance == this) s_instance = nullptr;
}

}  // namespace orka::ks::ai
