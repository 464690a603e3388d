#pragma once
// Makes the components the AI main object owns. The defaults are the inert
// components; tests hand in doubles.
#include <memory>

namespace orka::ks::ai {

class AIDebugShapes;
class AIEventMemory;
class AIWorld;
class BotManager;
class PathfindingMapManager;
class SAI;
class ShotTracker;

class AIMainParts {
 public:
  virtual ~AIMainParts() = default;
  virtual std::unique_ptr<AIEventMemory> makeEventMemory();
  virtual std::unique_ptr<PathfindingMapManager> makePathfinding();
  virtual std::unique_ptr<AIDebugShapes> makeDebugShapes();
  virtual std::unique_ptr<BotManager> makeBotManager();
  virtual std::unique_ptr<AIWorld> makeWorld();
  // One record per bot the AI settings allow.
  virtual std::unique_ptr<ShotTracker> makeShotTracker();
  // The map of a side's strategic AI spans (x, y) to (x + width, y + height).
  virtual std::unique_ptr<SAI> makeSAI(int side, int xDimension, int yDimension, float x, float y, float width,
                                       float height);
};

}  // namespace orka::ks::ai
