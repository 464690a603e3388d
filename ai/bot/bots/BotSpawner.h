#pragma once
// Bots a level places itself: its AI script queues placements per side, and
// when the game server needs another bot on a side it asks here first. The
// spawner hands the placement to the mod's script "ai/spawnBot", which
// creates the bot player. Main thread only.
#include <deque>
#include <string>

#include "engine/core/Vec.h"

namespace orka::ks::ai {

struct SpawnPlacement {
  std::string botName;
  tes2::Vec3 position;
  tes2::Vec3 rotation;
  std::string kitName;
  std::string templateName;
};

class BotSpawner {
 public:
  BotSpawner() = default;
  BotSpawner(const BotSpawner&) = delete;
  BotSpawner& operator=(const BotSpawner&) = delete;

  // Appends the placement to the side's queue; false for a side other than 1 or 2.
  bool addRequest(const std::string& botName, const tes2::Vec3& position, const tes2::Vec3& rotation,
                  const std::string& kitName, int side, const std::string& templateName);
  // Runs "ai/spawnBot" for the side's oldest placement, which is used up
  // whatever happens, and gives the bot the script added the game's name for
  // the side. False for an empty queue, another side, or when the script
  // added no bot; otherwise what the script's run answered.
  bool spawnQueuedBot(int side);

  const std::deque<SpawnPlacement>& getQueue(int side) const { return m_queues[side == 2 ? 1 : 0]; }

 private:
  std::deque<SpawnPlacement> m_queues[2];
};

// The program's one spawner; it lives for the whole run and keeps its queues
// across AI.reset, AI.kill and level changes.
BotSpawner& getBotSpawner();

}  // namespace orka::ks::ai
