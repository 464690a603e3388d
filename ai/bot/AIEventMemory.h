#pragma once
// Per-bot records of the game events reported to the AI; inert until the
// event records land.
#include "ai/bot/AISingleInstance.h"

namespace orka::ks::ai {

class AIEventMemory : public AISingleInstance<AIEventMemory> {
 public:
  AIEventMemory() : AISingleInstance<AIEventMemory>(this) {}
  virtual ~AIEventMemory() = default;
  virtual void update() {}
  virtual void restart() {}
};

}  // namespace orka::ks::ai
