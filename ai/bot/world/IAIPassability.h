#pragma once
// What the world's AI objects ask of the pathfinding maps: whether a vehicle
// has maps at all and whether it may stand at a map-plane point. The
// pathfinding maps answer it; the world sits below them and asks through this.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IAIPassability {
 public:
  virtual ~IAIPassability() = default;
  virtual bool isVehicleUsed(int32_t vehicle) = 0;
  // Whether a vehicle of the search type may stand at the map-plane point
  // (world x, world z).
  virtual bool isPassable(int32_t vehicle, const tes2::Vec2& point) = 0;
};

// The AI main object's pathfinding maps; null without them.
IAIPassability* getAIPassability();

}  // namespace orka::ks::ai
