// The AI's singletons exist before any console script runs: whatever links
// this library makes them while the program starts, and hands the world the
// AI's object creation.
#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/adapters/AIObjectCreation.h"

namespace {

struct AIStartup {
  AIStartup() {
    orka::ks::ai::startAI();
    orka::ks::ai::installAIObjectCreation();
  }
} s_aiStartup;

}  // namespace
