#include "ai/bot/AIObjectAdapter.h"

namespace orka::ks::ai {

// Without a table the object has handle 0, which resolves to nothing.
AIObjectAdapter::AIObjectAdapter() : m_handle(getHandleTable() ? getHandleTable()->add(this) : 0) {}

AIObjectAdapter::~AIObjectAdapter() {
  if (HandleTable* table = getHandleTable()) table->release(m_handle);
}

}  // namespace orka::ks::ai
