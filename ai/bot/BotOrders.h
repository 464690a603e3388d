#pragma once
// What a bot is told to do: the move-order family (a move along positions, a
// waypoint route, a patrol on the ground or in three dimensions) and the
// behaviour order. The numbers are kept as given; the bot's thinking reads
// them.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BotOrder {
 public:
  enum Kind { Move, Waypoint, Patrol, Patrol3d, Behaviour };

  explicit BotOrder(Kind kind) : m_kind(kind) {}
  virtual ~BotOrder() = default;
  BotOrder(const BotOrder&) = delete;
  BotOrder& operator=(const BotOrder&) = delete;

  Kind getKind() const { return m_kind; }
  // Where the order leads: false when it has no position.
  virtual bool getGoalPosition(tes2::Pos3& /*out*/) const { return false; }

 private:
  Kind m_kind;
};

class MoveOrder : public BotOrder {
 public:
  // speed, a mode value, the positions and a target id (-1: none).
  MoveOrder(float speed, int32_t mode, std::vector<tes2::Pos3> positions, int32_t target, Kind kind = Move)
      : BotOrder(kind), speed(speed), mode(mode), positions(std::move(positions)), target(target) {}
  bool getGoalPosition(tes2::Pos3& out) const override {
    if (positions.empty()) return false;
    out = positions.front();
    return true;
  }
  float speed;
  int32_t mode;
  std::vector<tes2::Pos3> positions;
  int32_t target;
};

// A route through the air or water: three numbers, then the mode.
class WaypointOrder : public MoveOrder {
 public:
  WaypointOrder(float a, float b, float c, int32_t mode, std::vector<tes2::Pos3> positions)
      : MoveOrder(a, mode, std::move(positions), -1, Waypoint), b(b), c(c) {}
  float b;
  float c;
};

// Round the positions; count is the number of legs the patrol runs.
class PatrolOrder : public MoveOrder {
 public:
  PatrolOrder(float speed, int32_t count, std::vector<tes2::Pos3> positions)
      : MoveOrder(speed, count, std::move(positions), -1, Patrol) {}
};

class PatrolOrder3d : public MoveOrder {
 public:
  PatrolOrder3d(float speed, float height, float count, int32_t range, std::vector<tes2::Pos3> positions)
      : MoveOrder(speed, range, std::move(positions), -1, Patrol3d), height(height), count(count) {}
  float height;
  float count;
};

// Run one behaviour with the given weights (one per behaviour id).
class BehaviourOrder : public BotOrder {
 public:
  BehaviourOrder(std::vector<float> weights, int32_t behaviourId)
      : BotOrder(Behaviour), weights(std::move(weights)), behaviourId(behaviourId) {}
  std::vector<float> weights;
  int32_t behaviourId;
};

}  // namespace orka::ks::ai
