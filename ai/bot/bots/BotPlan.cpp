#include <new>

#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

void Bot::setPlanTracing(bool on) {
  if (!on) {
    m_planTracer.reset();
    return;
  }
  if (!m_planTracer) m_planTracer.reset(checkAllocation(new (std::nothrow) PlanTracer()));
}

}  // namespace orka::ks::ai
