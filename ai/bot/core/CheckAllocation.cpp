#include "ai/bot/core/CheckAllocation.h"

#include "engine/core/Debug.h"

namespace orka::ks::ai {

void logAllocationFailed() { ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "AI::Allocation failed"; }

}  // namespace orka::ks::ai
