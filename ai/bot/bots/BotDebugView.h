#pragma once
// What the debug views read of a bot: its orders, searches, sensing and plan as
// figures and lists. The bot's own parts fill it in as they run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/bot/world/MapPos.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// The view record a behaviour computes for its bot; the debug text draws its
// last eight points as two outlines of four corners.
struct BotViewSnapshot {
  std::array<tes2::Vec3, 8> corners{};
};

// Kinds of the bot's path, by number.
enum BotPathKind : int32_t {
  BPKLongTermPath = 0,
  BPKShortTermPath,
  BPKLongTermObstacle,
  BPKShortTermObstacle,
  BPKAvoid
};

struct BotDebugView {
  // The current move order: its kind and the points still ahead.
  int32_t moveOrderKind = 0;
  std::vector<tes2::Vec3> moveOrderPoints;
  // The long and the short search path, the short one's current cell and the goal cell.
  std::array<std::vector<MapPos>, 2> searchPaths;
  size_t currentSearchCell = 0;
  bool hasGoal = false;
  MapPos goalCell;
  std::vector<tes2::Vec3> ownPoints;
  tes2::Vec3 spawnCoordinate;
  float soldierHeight = 2.0f;

  bool drivesVehicle = false;
  float vehicleSpeed = 0.0f;
  float vehicleTopSpeed = 0.0f;
  float ftsTimeStamp = 0.0f;
  bool searchRunning = false;
  bool searchStalls = false;
  bool searchSecondState = false;
  double searchMicroseconds = 0.0;
  int32_t pathKind = BPKLongTermPath;
  bool stuck = false;
  int32_t stuckCount = 0;
  std::array<float, 3> state{};   // F, S, H
  bool hasPhysics = false;
  bool physicsEnabled = false;
  int32_t sector = 0;
  float currentValue = 0.0f;
  float orderedValue = 0.0f;
};

// The bot block's level-of-detail line for a `BotLodLevel`: "LodLevel: "
// with the level, then "enabled" or "disabled" for the physics of the
// object the bot controls, "N/A" when it has none.
std::string lodLevelLine(int32_t level, const BotDebugView& view);

}  // namespace orka::ks::ai
