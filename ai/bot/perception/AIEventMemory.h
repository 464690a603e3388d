#pragma once
// Per-bot records of the game events reported to the AI; inert until the
// event records land.
#include "ai/bot/perception/IAIEventMemory.h"

namespace orka::ks::ai {

class AIEventMemory : public IAIEventMemory {
 public:
  void update() override {}
  void restart() override {}
};

}  // namespace orka::ks::ai
