#pragma once
// A synthetic level for the pathfinding tests: a manager over a flat fake
// terrain with no objects, its maps in "Level/Pathfinding/" of a temporary
// working folder, and a bot's path caches over the built maps.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/bot/navigation/BlockMap.h"
#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/navigation/SearchMap.h"
#include "tests/ai/bot/PathMapDoubles.h"
#include "tests/ai/bot/PathMapScene.h"

namespace orka::ks::ai::test {

class LevelManager : public PathfindingMapManager {
 public:
  explicit LevelManager(FakeTerrain& ground, std::string folder = "Level/Pathfinding/")
      : m_ground(ground), m_folder(std::move(folder)) {}
  std::string pathfindingFolder() override { return m_folder; }
  bool walkLineOnLevel(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, int32_t level,
                       tes2::Vec2& last) override {
    ++lineWalks;
    return PathfindingMapManager::walkLineOnLevel(vehicle, from, to, level, last);
  }
  int32_t lineWalks = 0;

 protected:
  tes2::geom::ITerrain* terrain() override { return &m_ground; }
  std::unique_ptr<IPathMapScene> makeScene() override { return std::make_unique<FakeScene>(); }

 private:
  FakeTerrain& m_ground;
  std::string m_folder;
};

class PathLevelTest : public ::testing::Test {
 protected:
  PathLevelTest() {
    setPathfindingGridShifts(7, 32, 7);
    setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
  }
  // Search map 0 "Infantry" (levels 0 to 2) with vehicle 0 "Soldier" at level 0.
  void describe(IAIPathfindingSetup& m) {
    ASSERT_TRUE(m.addSearchMap("Infantry", false, 1.0f, 45.0f, 0.5f, 0.5f, 1.5f, true));
    ASSERT_TRUE(m.addSearchType("Soldier", 0, 0));
    m.setMapSpawnPoints(0, {tes2::Vec2(64.0f, 64.0f)});
  }
  BlockMap& level(LevelManager& m, int32_t lvl) {
    BlockMap& map = *m.getSearchMapEntry(0)->localMap->getLevel(lvl);
    map.makeUnique({}, {});
    return map;
  }
  void block(LevelManager& m, int32_t x, int32_t z) {
    for (int32_t lvl = 0; lvl <= 2; ++lvl) level(m, lvl).setValue({x, 0, z}, 1);
  }

  PoolRegistry pools;
  DiskFolder files;
  FakeTerrain ground;
};

// The level built, two search resources, a bot of vehicle 0 at (10.5, 10.5).
class BotPathLevel : public PathLevelTest {
 protected:
  BotPathLevel() : m(ground) {
    describe(m);
    m.createAllMaps();
    m.setNumberOfSearches(2);
    context.pathfinding = &m;
    context.vehicle = 0;
    context.position = tes2::Vec2(10.5f, 10.5f);
    context.worldPosition = tes2::Vec3(10.5f, 0.0f, 10.5f);
    context.collisionCentre = context.position;
  }
  // Steps until the path is complete (at most 200); the local path is kept
  // shorter than the smoothing value as a following bot would, the dropped
  // positions collected in passed. The number of steps, -1 on a failure.
  int run(bool follow = true, int limit = 200) {
    int steps = 0;
    while (steps < limit && paths.active().state != PCSComplete) {
      bool running = false, waiting = false;
      if (!paths.updatePathSearch(context, 0.0002, running, &waiting)) return -1;
      ++steps;
      std::deque<MapPos>& local = paths.active().local;
      while (follow && int32_t(local.size()) >= m.getSmoothing(0) && paths.getRunningSearch() < 0) {
        passed.push_back(local.front());
        local.pop_front();
      }
    }
    return steps;
  }
  std::vector<MapPos> passed;

  LevelManager m;
  BotPathContext context;
  BotPaths paths;
};

}  // namespace orka::ks::ai::test
