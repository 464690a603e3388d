// The program makes its handle table at start-up; these tests get one the same way.
#include "ai/bot/HandleTable.h"

namespace {
[[maybe_unused]] const bool s_tableMade = orka::ks::ai::makeHandleTable() != nullptr;
}  // namespace
