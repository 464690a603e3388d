// One physics tick of 1,000 boxes on the flat ground double, 200 of them
// sliding among the rest, which lie still 1.6 m apart; and the candidate gathering of the moving
// ones through the object grid against an all-pairs loop with the same
// distance test, in the same run. Prints ticks per second and the ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::world;
using orka::tes2::world::test::PhysicsScene;

constexpr int c_boxes = 1000;
constexpr int c_moving = 200;
constexpr float c_dt = 1.0f / 30.0f;

struct Field {
  Field() {
    for (int i = 0; i < c_boxes; ++i) {
      bool moving = i % (c_boxes / c_moving) == 0;
      Vec3 at(float(i % 40) * 1.6f - 32.0f, 0.5f, float(i / 40) * 1.6f - 20.0f);
      IObject* box = scene.box(at, {0.5f, 0.5f, 0.5f});
      IPhysicsNode* node = physicsNodeOf(box);
      if (moving) {
        node->setVelocity({1.5f, 0.0f, 0.5f});
        movers.push_back(box);
      } else {
        node->sleep();
      }
      boxes.push_back(box);
    }
    g_objectManager->updateGrid();
  }
  // Moving boxes that came to rest are thrown again, so every tick has work.
  void keepMoving() {
    for (IObject* box : movers) {
      IPhysicsNode* node = physicsNodeOf(box);
      if (node->isAtRest()) {
        node->wake();
        node->setVelocity({1.5f, 4.0f, 0.5f});
      }
    }
  }

  PhysicsScene scene;
  std::vector<IObject*> boxes;
  std::vector<IObject*> movers;
};

Field& field() {
  static Field f;
  return f;
}

void BM_PhysicsTick(benchmark::State& state) {
  Field& f = field();
  for (auto _ : state) {
    f.keepMoving();
    f.scene.tick();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsTick);

// The pass's distance test: centres within the reach of both radii and motions.
bool near(IObject* a, IObject* b) {
  float reach = a->getRadius() + b->getRadius() + physicsNodeOf(a)->getVelocity().lengthSquared() * c_dt * 0.25f +
                physicsNodeOf(b)->getVelocity().lengthSquared() * c_dt * 0.25f;
  return (a->getPosition() - b->getPosition()).lengthSquared() <= reach * reach;
}

void BM_GridGathering(benchmark::State& state) {
  Field& f = field();
  int pairs = 0;
  for (auto _ : state) {
    pairs = 0;
    for (IObject* a : f.movers) {
      gatherCandidates(a, a->getRadius(), c_dt, false);
      for (IObject* b : candidateList())
        if (b != a && near(a, b)) ++pairs;
    }
    benchmark::DoNotOptimize(pairs);
  }
  state.SetItemsProcessed(state.iterations() * c_moving);
  state.counters["pairs"] = pairs;
}
BENCHMARK(BM_GridGathering);

void BM_AllPairsGathering(benchmark::State& state) {
  Field& f = field();
  int pairs = 0;
  for (auto _ : state) {
    pairs = 0;
    for (IObject* a : f.movers)
      for (IObject* b : f.boxes)
        if (b != a && near(a, b)) ++pairs;
    benchmark::DoNotOptimize(pairs);
  }
  state.SetItemsProcessed(state.iterations() * c_moving);
  state.counters["pairs"] = pairs;
}
BENCHMARK(BM_AllPairsGathering);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "GridGathering", "grid gathering", "AllPairsGathering", "all pairs",
                                orka::bench::itemsPerSecond("bodies/s"));
  return 0;
}
