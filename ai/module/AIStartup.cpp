// The AI's singletons exist before any console script runs: whatever links
// this library makes them while the program starts.
#include "ai/bot/AILifecycle.h"

namespace {

struct AIStartup {
  AIStartup() { orka::ks::ai::startAI(); }
} s_aiStartup;

}  // namespace
