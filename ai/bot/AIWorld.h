#pragma once
// The AI's view of the world: terrain heights, and the effects it queues
// with the AI main object. A flat world until the AI world lands.
#include "ai/bot/AISingleInstance.h"

namespace orka::ks::ai {

class IAIWorld : public AISingleInstance<IAIWorld> {
 public:
  virtual ~IAIWorld() = default;
  virtual float getTerrainHeight(float x, float z) = 0;

 protected:
  IAIWorld() : AISingleInstance<IAIWorld>(this) {}
};

class AIWorld : public IAIWorld {
 public:
  float getTerrainHeight(float /*x*/, float /*z*/) override { return 0.0f; }
};

}  // namespace orka::ks::ai
