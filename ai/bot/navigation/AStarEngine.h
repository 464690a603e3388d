#pragma once
// The one A* engine behind every path search of the AI. It knows no map: an
// AStarSearch problem supplies the start, the goal test, the estimate and the
// successors. A search runs to the end or in steps bounded by real time and
// resumed later; the found path is then read as an array, into a waypoint
// ring or through a visitor. Nodes come from one pool shared by all engines.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/bot/world/MapPos.h"
#include "ai/utils/MemoryPool.h"

namespace orka::ks::ai {

struct AStarNode {
  int32_t x = 0;
  int32_t y = 0;  // carried along; not part of the identity
  int32_t z = 0;
  int32_t tag = 0;  // problem-defined, part of the identity
  int32_t h = 0;
  uint32_t heapIndex = 0;  // 1-based; 0 when not in the heap
  int32_t g = 0;
  int32_t f = 0;
  AStarNode* closedPrev = nullptr;
  AStarNode* closedNext = nullptr;
  AStarNode* hashNext = nullptr;
  AStarNode* parent = nullptr;

  // Lower f first; equal keys toss the shared generator's coin, one step per comparison.
  bool isBetterThan(const AStarNode& other) const;
  bool sameIdentity(const AStarNode& other) const { return x == other.x && z == other.z && tag == other.tag; }
};

// The search problem the engine runs; the engine searches a clone it owns.
class AStarSearch {
 public:
  static constexpr int32_t c_impassableCost = 1048576;

  virtual ~AStarSearch() = default;
  // Null (after logging) when the copy cannot be made.
  virtual AStarSearch* clone() const = 0;
  // Called for the start node only.
  virtual int32_t estimate(const AStarNode& node) = 0;
  // Writes up to maxSuccessors successors (x, y, z, tag, h) into slots from 0
  // and their step costs into costs; answers how many.
  virtual int32_t expand(const AStarNode& node, AStarNode** slots, float* costs) = 0;
  // May move the node onto the exact goal.
  virtual bool isGoal(AStarNode& node) = 0;
  virtual int32_t searchKind() const { return 0; }
  virtual void initStart(AStarNode& node) = 0;
  virtual void initGoal(AStarNode& node) = 0;

  int32_t goalRadius = 0;
  int32_t impassableCost = c_impassableCost;
  int32_t unusedCost = 1024;
  int32_t maxSuccessors = 8;  // at most AStarEngine::c_successorSlots
  int32_t maxIterations = 1024;
};

// A caller's waypoint ring: entries from readIndex up to writeIndex, wrapping;
// equal indices mean empty, so one entry always stays free.
struct PathRing {
  explicit PathRing(int32_t size) : capacity(size), entries(size_t(size > 0 ? size : 0)) {}
  int32_t capacity;
  int32_t readIndex = 0;
  int32_t writeIndex = 0;
  std::vector<MapPos> entries;
  int32_t used() const;
};

class PathVisitor {
 public:
  virtual ~PathVisitor() = default;
  virtual void visit(const MapPos& pos) = 0;
};

class AStarEngine {
 public:
  static constexpr int32_t c_tableSize = 1009;
  static constexpr int32_t c_nodeLimit = 16384;
  static constexpr int32_t c_successorSlots = 256;
  static constexpr uint32_t c_nodesPerBlock = 4096;
  static constexpr int32_t c_nodeBlocks = 28;

  AStarEngine();
  ~AStarEngine();
  AStarEngine(const AStarEngine&) = delete;
  AStarEngine& operator=(const AStarEngine&) = delete;

  // One step: works until the AI clock's real time passes now + budgetSeconds.
  // True when the goal was found, or when the budget ran out (notFinished
  // true: call again with resume true); false when the search ended without
  // the goal (the engine is then reset).
  bool search(const AStarSearch& problem, bool resume, double budgetSeconds, bool& notFinished);
  bool searchToEnd(const AStarSearch& problem);

  // The found path, start first; a short array gets the nodes nearest the start.
  int32_t getPath(MapPos* out, int32_t capacity) const;
  // Appends the path, start first, as far as the ring has room (its first
  // nodes when longer); answers the count appended.
  int32_t appendPathToRing(PathRing& ring) const;
  // Hands the path to the visitor from start to end (y carries the node's
  // tag), then resets; answers the path's length.
  int32_t visitPath(PathVisitor& visitor);
  // Expanded nodes, most recent first.
  int32_t getExploredNodes(MapPos* out, int32_t count) const;
  void reset();

  const AStarNode* getResult() const { return m_result; }
  size_t allocatedNodes() const { return m_nodes.size(); }
  bool isSuspended() const { return m_problem != nullptr; }

  // The pool every engine takes its nodes from.
  static MemoryPool& nodePool();

 private:
  AStarNode* allocateNode();
  static int32_t bucketOf(const AStarNode& node);
  AStarNode* find(const std::array<AStarNode*, c_tableSize>& table, const AStarNode& key) const;
  static void insert(std::array<AStarNode*, c_tableSize>& table, AStarNode* node);
  static void unlink(std::array<AStarNode*, c_tableSize>& table, AStarNode* node);
  void pushOrRaise(AStarNode* node);
  AStarNode* popBest();
  void siftUp(uint32_t index);
  void closeNode(AStarNode* node);
  void unlinkClosed(AStarNode* node);
  void dropProblem();
  // Path length from result back to the start, bounded by the nodes allocated.
  int32_t pathLength() const;

  std::vector<AStarNode*> m_heap;
  std::vector<AStarNode*> m_nodes;
  std::array<AStarNode*, c_tableSize> m_openTable{};
  std::array<AStarNode*, c_tableSize> m_closedTable{};
  AStarNode* m_closedHead = nullptr;
  AStarNode* m_result = nullptr;
  AStarNode* m_start = nullptr;
  AStarNode* m_goal = nullptr;
  int32_t m_iterationsLeft = 0;
  int32_t m_successorCount = 0;
  std::array<AStarNode*, c_successorSlots> m_slots{};
  std::array<float, c_successorSlots> m_costs{};
  AStarSearch* m_problem = nullptr;
};

}  // namespace orka::ks::ai
