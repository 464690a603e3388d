#pragma once
// The face of the per-bot record of game events, through which the bots and
// the plan entries read it. Its one instance is IAIEventMemory::instance():
// set while the AI main object's event memory lives, null otherwise.
#include "ai/bot/core/AISingleInstance.h"

namespace orka::ks::ai {

class IAIEventMemory : public AISingleInstance<IAIEventMemory> {
 public:
  virtual ~IAIEventMemory() = default;
  // One AI frame of the records' work.
  virtual void update() = 0;
  // Forgets the events of the level that ended.
  virtual void restart() = 0;

 protected:
  IAIEventMemory() : AISingleInstance<IAIEventMemory>(this) {}
};

inline IAIEventMemory* getAIEventMemory() { return IAIEventMemory::instance(); }

}  // namespace orka::ks::ai
