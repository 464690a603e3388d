#pragma once
// The heading error of a move-to-direction statement, shared by the entries
// that follow one on foot and in a tank: along the statement's direction, or
// towards its path point looking ahead to the next one.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IBot;
class IMoveToDirection;

// The follower on the map plane: its place, unit forward and right axes, its
// speed and the search map's value under it (mapped false without maps).
struct DirectionFollower {
  tes2::Vec2 position;
  tes2::Vec2 forward;
  tes2::Vec2 right;
  float speed = 0.0f;
  bool mapped = false;
  int32_t value = 0;
  int32_t end = 0;
};

// The error in radians (positive to the right) and the distance to the path
// point (-1 in direction mode); false when the statement has no target left.
bool directionError(IMoveToDirection& move, IBot& bot, const DirectionFollower& follower, float& error,
                    float& pathDistance);

}  // namespace orka::ks::ai
