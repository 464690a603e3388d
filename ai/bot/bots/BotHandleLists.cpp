// The handle lists a behaviour order brings along: the first list holds the
// objects the order names for its own group.
#include <algorithm>

#include "ai/bot/bots/Bot.h"

namespace orka::ks::ai {

bool Bot::receiveOrders(std::unique_ptr<BehaviourOrder> order, const HandleList& handles) {
  if (!receiveOrder(std::move(order))) return false;
  m_firstHandleList.insert(m_firstHandleList.end(), handles.begin(), handles.end());
  return true;
}

bool Bot::isListed(AIObjectHandle handle, int32_t objectGroup) const {
  if (!m_usePersonal || m_firstHandleList.empty() || !isOwnGroup(objectGroup)) return false;
  return std::find(m_firstHandleList.begin(), m_firstHandleList.end(), handle) != m_firstHandleList.end();
}

}  // namespace orka::ks::ai
