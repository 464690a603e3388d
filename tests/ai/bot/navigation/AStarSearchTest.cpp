// The A* engine and the local search on small search maps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/navigation/AStarLocalSearch.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "engine/core/Random.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathMapScene.h"
#include "tests/ai/bot/PathSearchScene.h"

using namespace orka::ks::ai;
using orka::tes2::Vec3;
namespace pm = orka::ks::ai::test;

namespace {

// Steps of a breadth-first search over free 4-neighbours, -1 when unreachable.
int32_t bfsSteps(const pm::SearchScene& scene, MapPos from, MapPos to) {
  const int32_t n = scene.size();
  std::vector<int32_t> dist(size_t(n * n), -1);
  std::deque<MapPos> queue{from};
  dist[size_t(from.z * n + from.x)] = 0;
  while (!queue.empty()) {
    const MapPos p = queue.front();
    queue.pop_front();
    if (p == to) return dist[size_t(p.z * n + p.x)];
    const int32_t d[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const auto& s : d) {
      const MapPos q{p.x + s[0], 0, p.z + s[1]};
      if (q.x < 0 || q.z < 0 || q.x >= n || q.z >= n || scene.blocked(q.x, q.z)) continue;
      if (dist[size_t(q.z * n + q.x)] >= 0) continue;
      dist[size_t(q.z * n + q.x)] = dist[size_t(p.z * n + p.x)] + 1;
      queue.push_back(q);
    }
  }
  return -1;
}

std::vector<MapPos> pathOf(const AStarEngine& engine) {
  std::vector<MapPos> path(AStarEngine::c_nodeLimit);
  path.resize(size_t(engine.getPath(path.data(), int32_t(path.size()))));
  return path;
}

class Collect final : public PathVisitor {
 public:
  std::vector<MapPos> points;
  void visit(const MapPos& pos) override { points.push_back(pos); }
};


// A small graph: node x, edges with costs, estimates per node.
class GraphSearch final : public AStarSearch {
 public:
  struct Edge {
    int32_t from, to;
    float cost;
  };
  std::vector<Edge> edges;
  std::vector<int32_t> estimates;
  int32_t goal = 0;
  std::vector<int32_t>* expanded = nullptr;  // the nodes expanded, in order (the engine runs a clone)

  AStarSearch* clone() const override { return new GraphSearch(*this); }
  int32_t estimate(const AStarNode& node) override { return estimates[size_t(node.x)]; }
  int32_t expand(const AStarNode& node, AStarNode** slots, float* costs) override {
    if (expanded) expanded->push_back(node.x);
    int32_t n = 0;
    for (const Edge& e : edges)
      if (e.from == node.x && n < maxSuccessors) {
        *slots[n] = AStarNode{};
        slots[n]->x = e.to;
        slots[n]->h = estimates[size_t(e.to)];
        costs[n++] = e.cost;
      }
    return n;
  }
  bool isGoal(AStarNode& node) override { return node.x == goal; }
  void initStart(AStarNode& node) override { node.x = 0; }
  void initGoal(AStarNode& node) override { node.x = goal; }
};

std::vector<int32_t> xs(const std::vector<MapPos>& path) {
  std::vector<int32_t> out;
  for (const MapPos& p : path) out.push_back(p.x);
  return out;
}

class AStarSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { orka::tes2::sharedRandom().setSeed(12345); }
  pm::FakeClock clock;
  AStarEngine engine;
  AStarLocalSearch local;
};

TEST_F(AStarSearchTest, LevelCostTable) {
  pm::SearchScene scene(6, 2);
  EXPECT_EQ(scene.context.getLevelCost(), (std::vector<int32_t>{2, 1, 0}));
  const struct {
    std::vector<int32_t> values;
    std::vector<int32_t> expected;
  } cases[] = {{{5}, {5, 1, 0}}, {{7, 7, 7, 7}, {7, 7, 7}}, {{}, {2, 1, 0}}};
  for (const auto& c : cases) {
    pm::SearchScene fresh(6, 2);
    fresh.context.setLevelCost(c.values);
    EXPECT_EQ(fresh.context.getLevelCost(), c.expected);
  }
}

TEST_F(AStarSearchTest, RandomMazesCostSixteenPerBreadthFirstStep) {
  // Flat ground above zero: heights are asked for and add nothing.
  pm::FakeTerrain flat;
  flat.height = [](float, float) { return 7.0f; };
  std::mt19937 rng(7);
  int compared = 0;
  for (int maze = 0; maze < 12; ++maze) {
    pm::SearchScene scene(7, 0, 0, "Tank", &flat);
    // The maze occupies 100 x 100 cells; the rest of the 128 x 128 map is wall.
    for (int32_t z = 0; z < 128; ++z)
      for (int32_t x = 0; x < 128; ++x)
        if (x >= 100 || z >= 100 || std::uniform_int_distribution<int>(0, 99)(rng) < 28) scene.block(x, z);
    for (int pair = 0; pair < 6; ++pair) {
      MapPos a, b;
      do a = {int32_t(rng() % 100), 0, int32_t(rng() % 100)};
      while (scene.blocked(a.x, a.z));
      do b = {int32_t(rng() % 100), 0, int32_t(rng() % 100)};
      while (scene.blocked(b.x, b.z));
      const int32_t steps = bfsSteps(scene, a, b);
      local.setupPlain(scene.context, a, b, 0.0f);
      const bool found = engine.searchToEnd(local);
      ASSERT_EQ(found, steps >= 0) << maze << "/" << pair;
      if (!found) continue;
      ++compared;
      EXPECT_EQ(engine.getResult()->g, 16 * steps);
      const std::vector<MapPos> path = pathOf(engine);
      ASSERT_EQ(path.size(), size_t(steps + 1));
      EXPECT_EQ(path.front(), (MapPos{a.x, 7, a.z}));
      EXPECT_EQ(path.back(), (MapPos{b.x, 7, b.z}));
    }
  }
  EXPECT_GT(compared, 30);
}

TEST_F(AStarSearchTest, CoarseLevelsStepBetweenCentresAndStayOnFreeCells) {
  {
    pm::SearchScene scene(6, 2);
    local.setupPlain(scene.context, {2, 0, 2}, {58, 0, 2}, 0.0f);
    ASSERT_TRUE(engine.searchToEnd(local));
    const std::vector<MapPos> path = pathOf(engine);
    ASSERT_EQ(path.size(), 15u);
    for (size_t i = 1; i < path.size(); ++i) EXPECT_EQ(path[i].x - path[i - 1].x, 4);
    EXPECT_EQ(engine.getResult()->g, 64 * 14);
  }
  {
    // Levels 1 and 2 blocked everywhere: level-0 steps cost 16 x (1 + 2).
    pm::SearchScene scene(6, 2);
    for (int32_t level = 1; level <= 2; ++level)
      for (int32_t z = 0; z < 64; ++z)
        for (int32_t x = 0; x < 64; ++x) scene.map.getLevel(level)->setValue({x, 0, z}, 1);
    local.setupPlain(scene.context, {0, 0, 0}, {5, 0, 0}, 0.0f);
    ASSERT_TRUE(engine.searchToEnd(local));
    EXPECT_EQ(engine.getResult()->g, 5 * 48);
  }
  {
    pm::SearchScene scene(7, 2);
    std::mt19937 rng(3);
    for (int clump = 0; clump < 60; ++clump) {
      const int32_t x = int32_t(rng() % 120), z = int32_t(rng() % 120);
      scene.blockRect(x, z, x + int32_t(rng() % 6), z + int32_t(rng() % 6));
    }
    int found = 0;
    for (int pair = 0; pair < 20; ++pair) {
      MapPos a, b;
      do a = {int32_t(rng() % 128), 0, int32_t(rng() % 128)};
      while (scene.blocked(a.x, a.z));
      do b = {int32_t(rng() % 128), 0, int32_t(rng() % 128)};
      while (scene.blocked(b.x, b.z));
      local.setupPlain(scene.context, a, b, 0.0f);
      if (!engine.searchToEnd(local)) continue;
      ++found;
      Collect visitor;
      engine.visitPath(visitor);
      for (const MapPos& p : visitor.points)
        EXPECT_EQ(scene.map.getLevel(p.y)->getValue({p.x, 0, p.z}), 0u) << p.x << "," << p.z << " level " << p.y;
      EXPECT_EQ(visitor.points.back().x, b.x);
      EXPECT_EQ(visitor.points.back().z, b.z);
    }
    EXPECT_GT(found, 10);
  }
}

TEST_F(AStarSearchTest, BudgetedStepsEndLikeOneWholeSearch) {
  pm::SearchScene scene(7, 0);
  std::mt19937 rng(11);
  for (int32_t z = 0; z < 128; ++z)
    for (int32_t x = 0; x < 128; ++x)
      if (rng() % 100 < 20) scene.block(x, z);
  const MapPos a{1, 0, 1}, b{120, 0, 117};
  scene.map.getLevel(0)->setValue(a, 0);
  scene.map.getLevel(0)->setValue(b, 0);
  local.setupPlain(scene.context, a, b, 0.0f);

  orka::tes2::sharedRandom().setSeed(99);
  ASSERT_TRUE(engine.searchToEnd(local));
  const std::vector<MapPos> whole = pathOf(engine);
  const int32_t wholeState = orka::tes2::sharedRandom().state();

  orka::tes2::sharedRandom().setSeed(99);
  bool notFinished = false;
  ASSERT_TRUE(engine.search(local, false, 0.0, notFinished));
  EXPECT_TRUE(notFinished);
  MapPos explored[4];
  EXPECT_EQ(engine.getExploredNodes(explored, 4), 0);
  clock.realStep = 1.0;
  int slices = 0;
  while (notFinished) {
    ASSERT_TRUE(engine.search(local, true, 25.0, notFinished));
    ASSERT_LT(++slices, 100000);
  }
  EXPECT_GT(slices, 3);
  EXPECT_EQ(pathOf(engine), whole);
  EXPECT_EQ(orka::tes2::sharedRandom().state(), wholeState);
}

TEST_F(AStarSearchTest, PathReadersAndLimits) {
  pm::SearchScene scene(6, 0);
  local.setupPlain(scene.context, {0, 0, 0}, {9, 0, 0}, 0.0f);
  ASSERT_TRUE(engine.searchToEnd(local));
  MapPos four[4];
  ASSERT_EQ(engine.getPath(four, 4), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(four[i], (MapPos{i, 0, 0}));
  MapPos explored[64];
  EXPECT_GT(engine.getExploredNodes(explored, 64), 0);

  // A path longer than the ring's room fills it up to one free entry, from the start.
  PathRing small(8);
  small.readIndex = small.writeIndex = 5;
  EXPECT_EQ(engine.appendPathToRing(small), 7);
  EXPECT_EQ(small.used(), 7);
  EXPECT_EQ(small.entries[5], (MapPos{0, 0, 0}));
  EXPECT_EQ(small.entries[3], (MapPos{6, 0, 0}));

  local.setupPlain(scene.context, {0, 0, 0}, {2, 0, 0}, 0.0f);
  ASSERT_TRUE(engine.searchToEnd(local));
  PathRing ring(8);
  ring.readIndex = ring.writeIndex = 6;
  EXPECT_EQ(engine.appendPathToRing(ring), 3);
  EXPECT_EQ(ring.writeIndex, (ring.readIndex + 3) % 8);
  EXPECT_EQ(ring.entries[6], (MapPos{0, 0, 0}));
  EXPECT_EQ(ring.entries[0], (MapPos{2, 0, 0}));
  Collect visitor;
  EXPECT_EQ(engine.visitPath(visitor), 3);
  EXPECT_EQ(engine.allocatedNodes(), 0u);

  // A start that is already the goal.
  local.setupPlain(scene.context, {4, 0, 4}, {4, 0, 4}, 0.0f);
  ASSERT_TRUE(engine.searchToEnd(local));
  EXPECT_EQ(engine.getPath(four, 4), 1);

  // One iteration expands nothing, and a search that fails is reset.
  local.setupPlain(scene.context, {0, 0, 0}, {9, 0, 0}, 0.0f);
  local.maxIterations = 1;
  EXPECT_FALSE(engine.searchToEnd(local));
  EXPECT_EQ(engine.allocatedNodes(), 0u);
}

TEST_F(AStarSearchTest, ExhaustedNodePoolFailsCleanly) {
  pm::SearchScene scene(6, 0);
  MemoryPool& pool = AStarEngine::nodePool();
  std::vector<void*> taken;
  while (void* p = pool.allocate(sizeof(AStarNode))) taken.push_back(p);
  EXPECT_EQ(pool.getBlockCount(), uint32_t(AStarEngine::c_nodeBlocks));
  EXPECT_EQ(taken.size(), 114688u);  // 28 blocks of 4,096
  local.setupPlain(scene.context, {0, 0, 0}, {9, 0, 0}, 0.0f);
  EXPECT_FALSE(engine.searchToEnd(local));
  // A few nodes back: the search starts, then runs out of successor nodes.
  for (int i = 0; i < 6; ++i) {
    pool.deallocate(taken.back(), sizeof(AStarNode));
    taken.pop_back();
  }
  EXPECT_FALSE(engine.searchToEnd(local));
  EXPECT_EQ(engine.allocatedNodes(), 0u);
  for (void* p : taken) pool.deallocate(p, sizeof(AStarNode));
  EXPECT_TRUE(engine.searchToEnd(local));
}

TEST_F(AStarSearchTest, ClosedNodesReopenOnACheaperPath) {
  // 0 -> 1 is expanded first through the dear edge; 0 -> 2 -> 1 is cheaper
  // but estimated high, so 1 is closed before the cheaper path reaches it.
  GraphSearch graph;
  graph.edges = {{0, 1, 10.0f}, {0, 2, 1.0f}, {2, 1, 1.9f}, {1, 3, 100.0f}};
  graph.estimates = {0, 0, 100, 0};
  graph.goal = 3;
  ASSERT_TRUE(engine.searchToEnd(graph));
  EXPECT_EQ(engine.getResult()->g, 102);  // step costs are truncated: 1.9 counts 1
  EXPECT_EQ(xs(pathOf(engine)), (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST_F(AStarSearchTest, AClosedNodeReachedAtEqualCostTakesTheNewParentAndStaysClosed) {
  // 1 is closed (f 5) before 2 (f 6) reaches it at the same g 5. Opening it
  // again would expand it a second time; on open ground, where equal-cost
  // ways abound, that walks the explored region over and over until the
  // iterations run out.
  GraphSearch graph;
  graph.edges = {{0, 1, 5.0f}, {0, 2, 2.0f}, {2, 1, 3.0f}, {1, 3, 10.0f}};
  graph.estimates = {0, 0, 4, 0};
  graph.goal = 3;
  std::vector<int32_t> expanded;
  graph.expanded = &expanded;
  ASSERT_TRUE(engine.searchToEnd(graph));
  EXPECT_EQ(engine.getResult()->g, 15);
  EXPECT_EQ(xs(pathOf(engine)), (std::vector<int32_t>{0, 2, 1, 3}));
  EXPECT_EQ(expanded, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(AStarSearchTest, EqualCostsLeaveInTheGeneratorsOrder) {
  // Two routes of equal cost: which one is kept follows the shared generator.
  GraphSearch graph;
  graph.edges = {{0, 1, 5.0f}, {0, 2, 5.0f}, {1, 3, 5.0f}, {2, 3, 5.0f}};
  graph.estimates = {0, 0, 0, 0};
  graph.goal = 3;
  std::vector<int> seen(3, 0);
  for (int32_t seed = 1; seed < 40; ++seed) {
    orka::tes2::sharedRandom().setSeed(seed);
    ASSERT_TRUE(engine.searchToEnd(graph));
    const int32_t via = pathOf(engine)[1].x;
    ++seen[size_t(via)];
    orka::tes2::sharedRandom().setSeed(seed);
    ASSERT_TRUE(engine.searchToEnd(graph));
    EXPECT_EQ(pathOf(engine)[1].x, via);
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(AStarSearchTest, FinerSuccessorWhenCoarserNeighboursAreBlocked) {
  pm::SearchScene scene(6, 2);
  // The level-2 cell east of (0..3, 0..3) has one blocked corner cell, which
  // blocks it and its level-1 quarter at (4..5, 2..3).
  scene.block(5, 3);
  AStarNode node;
  node.x = 2;
  node.z = 2;
  node.tag = 2;
  local.setupPlain(scene.context, {2, 0, 2}, {40, 0, 2}, 0.0f);
  AStarNode start, goal;
  local.initGoal(goal);
  local.initStart(start);
  std::vector<AStarNode> nodes(size_t(local.maxSuccessors));
  std::vector<AStarNode*> slots;
  for (AStarNode& n : nodes) slots.push_back(&n);
  std::vector<float> costs(nodes.size());
  const int32_t n = local.expand(node, slots.data(), costs.data());
  std::vector<std::vector<int32_t>> east;
  for (int32_t i = 0; i < n; ++i)
    if (nodes[size_t(i)].x > 3) east.push_back({nodes[size_t(i)].x, nodes[size_t(i)].z, nodes[size_t(i)].tag});
  // The level-1 cell at (4..5, 0..1) and, splitting the blocked quarter, the free level-0 cell (4, 3).
  EXPECT_EQ(east, (std::vector<std::vector<int32_t>>{{5, 1, 1}, {4, 2, 0}, {4, 3, 0}}));
}

TEST_F(AStarSearchTest, GoalRadiusAndExactGoal) {
  pm::SearchScene scene(6, 0);
  const struct {
    MapPos node;
    bool goal;
  } cases[] = {{{23, 0, 20}, true}, {{20, 0, 17}, true}, {{22, 0, 22}, true}, {{23, 0, 21}, true}, {{23, 0, 22}, false},
               {{24, 0, 20}, false}, {{17, 0, 18}, false}};
  for (const auto& c : cases) {
    local.setupPlain(scene.context, {0, 0, 0}, {20, 0, 20}, 3.0f);
    AStarNode goal;
    local.initGoal(goal);
    AStarNode node;
    node.x = c.node.x;
    node.z = c.node.z;
    EXPECT_EQ(local.isGoal(node), c.goal) << c.node.x << "," << c.node.z;
  }
  // A level-2 node whose cell holds the goal becomes the goal.
  pm::SearchScene coarse(6, 2);
  local.setupPlain(coarse.context, {0, 0, 0}, {21, 0, 22}, 0.0f);
  AStarNode goal;
  local.initGoal(goal);
  AStarNode node;
  node.x = 22;
  node.z = 22;
  node.tag = 2;
  ASSERT_TRUE(local.isGoal(node));
  EXPECT_EQ(node.x, 21);
}

TEST_F(AStarSearchTest, AvoidAreas) {
  pm::SearchScene scene(6, 0);
  MapPos start{10, 0, 10};
  EXPECT_FALSE(local.setupAvoid(scene.context, start, {30, 0, 30}, {{30.0f, 30.0f, 6.0f}}, 1.0f));

  // A start at a threat's centre moves to the nearest free cell of the first
  // ring step with a clear way out. The ring three cells out is the first
  // with cells outside the octagon; (27, 28), (27, 32) and (33, 28) lie 5 away,
  // in the order the ring offers them.
  const AvoidCircle threat{30.0f, 30.0f, 4.0f};
  const AvoidCircle onTheWayTo2728{28.5f, 29.0f, 0.6f};  // too small for an octagon of its own
  const struct {
    const char* what;
    std::vector<AvoidCircle> circles;
    std::vector<std::pair<int32_t, int32_t>> blocked;
    MapPos moved;
  } cases[] = {
      {"the first nearest", {threat}, {}, {27, 0, 28}},
      {"its way out crosses a circle", {threat, onTheWayTo2728}, {}, {27, 0, 32}},
      {"and the next one is blocked", {threat, onTheWayTo2728}, {{27, 32}}, {33, 0, 28}},
  };
  for (const auto& c : cases) {
    pm::SearchScene ring(6, 0);
    for (const auto& [x, z] : c.blocked) ring.block(x, z);
    start = {30, 0, 30};
    ASSERT_TRUE(local.setupAvoid(ring.context, start, {5, 0, 5}, c.circles, 1.0f)) << c.what;
    EXPECT_EQ(start, c.moved) << c.what;
    ASSERT_TRUE(engine.searchToEnd(local)) << c.what;
    for (const MapPos& p : pathOf(engine)) EXPECT_FALSE(local.getAvoidAreas()[0].contains(p.x, p.z)) << c.what;
  }
}

TEST_F(AStarSearchTest, StepCostsGrowWithClimbAndSteepness) {
  // Level 0 only, so a flat step costs 16. North of z 10 the ground leans
  // (normal y 0.5); east of x 10 it stands 1 higher; the small rises south
  // and west round half-way values to even.
  pm::FakeTerrain ground;
  ground.height = [](float x, float z) { return x > 10.0f ? 1.0f : x < 10.0f ? 0.03125f : z < 10.0f ? 0.09375f : 0.0f; };
  ground.normal = [](float, float z) { return z > 10.0f ? Vec3(0.0f, -0.5f, 0.866f) : Vec3(0.0f, 1.0f, 0.0f); };
  pm::SearchScene scene(6, 0, 0, "Tank", &ground);
  local.setupPlain(scene.context, {10, 0, 10}, {40, 0, 40}, 0.0f);
  AStarNode start, goal;
  local.initGoal(goal);
  local.initStart(start);
  std::vector<AStarNode> nodes(size_t(local.maxSuccessors));
  std::vector<AStarNode*> slots;
  for (AStarNode& n : nodes) slots.push_back(&n);
  std::vector<float> costs(nodes.size());
  ASSERT_EQ(local.expand(start, slots.data(), costs.data()), 4);
  const struct {
    int32_t x, z, y;
    float cost;
  } expected[] = {
      {10, 11, 0, 16.0f + 28.0f},  // 16 x 7 x (1 - 0.5)^2
      {11, 10, 1, 16.0f + 48.0f},  // 16 x 3 x 1
      {10, 9, 0, 16.0f + 4.0f},    // 16 x 3 x 0.09375 = 4.5
      {9, 10, 0, 16.0f + 2.0f},    // 16 x 3 x 0.03125 = 1.5
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(nodes[i].x, expected[i].x) << i;
    EXPECT_EQ(nodes[i].z, expected[i].z) << i;
    EXPECT_EQ(nodes[i].y, expected[i].y) << i;
    EXPECT_EQ(costs[i], expected[i].cost) << i;
  }
}

TEST_F(AStarSearchTest, HeightOfAMapPositionGoesThroughTheCellSizes) {
  pm::FakeTerrain ground;
  ground.height = [](float x, float z) { return x + 100.0f * z + 0.75f; };
  pm::SearchScene scene(6, 0, 0, "Tank", &ground);
  MapPos pos{3, 0, 5};
  AStarLocalSearch::heightOfMapPos(scene.context, pos);
  EXPECT_EQ(pos, (MapPos{3, 503, 5}));
  setPathfindingCellSizes(2.0f, 0.5f, 4.0f);
  AStarLocalSearch::heightOfMapPos(scene.context, pos);
  setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(pos, (MapPos{3, 4013, 5}));  // (6 + 2000 + 0.75) x 2
}

TEST_F(AStarSearchTest, EndsOffTheLevelFindNothing) {
  pm::SearchScene scene(6, 2);
  const MapPos inside{5, 0, 5};
  for (const MapPos off : {MapPos{5000, 0, 70}, MapPos{-1, 0, 5}, MapPos{5, 0, 64}}) {
    local.setupPlain(scene.context, off, inside, 0.0f);
    EXPECT_FALSE(engine.searchToEnd(local)) << off.x << "," << off.z;
    local.setupPlain(scene.context, inside, off, 0.0f);
    EXPECT_FALSE(engine.searchToEnd(local)) << off.x << "," << off.z;
    EXPECT_EQ(engine.allocatedNodes(), 0u);
    MapPos probe = off;
    EXPECT_EQ(AStarLocalSearch::findLevel(scene.context, probe), -1);
    MapPos min, max;
    EXPECT_FALSE(AStarLocalSearch::growRect(scene.context, off, min, max));
  }
}

TEST_F(AStarSearchTest, FreeRectangles) {
  pm::SearchScene scene(6, 0);
  scene.blockRect(0, 20, 63, 20);
  scene.blockRect(0, 30, 63, 30);
  MapPos min, max;
  ASSERT_TRUE(AStarLocalSearch::growRect(scene.context, {10, 0, 25}, min, max));
  EXPECT_EQ(min.z, 20);
  EXPECT_EQ(max.z, 31);
  EXPECT_FALSE(AStarLocalSearch::growRect(scene.context, {10, 0, 20}, min, max));
  local.setupFreeRectAt(scene.context, {10, 0, 25});
  MapPos fmin, fmax;
  local.getFreeRect(fmin, fmax);
  EXPECT_EQ(fmin, min);
  EXPECT_TRUE(engine.searchToEnd(local));

  // The same point again reuses the rectangle; another point measures anew.
  scene.blockRect(0, 27, 63, 27);
  local.setupFreeRectAt(scene.context, {10, 0, 25});
  local.getFreeRect(fmin, fmax);
  EXPECT_EQ(fmax.z, 31);
  local.setupFreeRectAt(scene.context, {11, 0, 25});
  local.getFreeRect(fmin, fmax);
  EXPECT_EQ(fmax.z, 28);
}

}  // namespace
