#include "ai/bot/AIObjectAdapter.h"

namespace orka::ks::ai {

AIObjectAdapter::AIObjectAdapter() : m_handle(getHandleTable().add(this)) {}

AIObjectAdapter::~AIObjectAdapter() { getHandleTable().release(m_handle); }

}  // namespace orka::ks::ai
