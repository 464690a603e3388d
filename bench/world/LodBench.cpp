// getFirstChild on 10,000 LOD objects, each asking its distance selector anew,
// against a plain loop doing the same squared distances and binary searches
// over the same places in the same run. Prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/LodObject.h"
#include "engine/world/LodSelectorTemplates.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::world;

constexpr int c_objects = 10000;

struct World {
  World() {
    g_classManager = createClassManager();
    for (IModule* module : {createCoreModule(), createWorldObjectModule(), createWorldTemplateModule(), createLodModule()}) {
      g_classManager->registerModule(module);
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    createWorldObjectPools();
    createLodSelectorPool();
    g_objectManager =
        static_cast<IObjectManager*>(g_classManager->createInstance(CLSID_ObjectManager, IID_IObjectManager, nullptr));
    g_objectTemplateManager = static_cast<IObjectTemplateManager*>(
        g_classManager->createInstance(CLSID_ObjectTemplateManager, IID_IObjectTemplateManager, nullptr));
    registerEngineTemplateTypes();
    g_lodSelectorTemplateManager = static_cast<ILodSelectorTemplateManager*>(
        g_classManager->createInstance(CLSID_LodObjectTemplateManager, IID_ILodSelectorTemplateManager, nullptr));
    auto* near = static_cast<IDistanceSelectorTemplate*>(
        g_lodSelectorTemplateManager->createTemplate(CLSID_DistanceSelectorTemplate, "Near")
            ->queryInterface(IID_IDistanceSelectorTemplate));
    near->addLodDistance(50.0f);
    near->addLodDistance(100.0f);
    thresholds = {50.0f * 50.0f, 100.0f * 100.0f};
    g_objectManager->getCamera()->setPosition({500.0f, 10.0f, 500.0f});
    camera = g_objectManager->getCamera()->getPosition();

    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0.0f, 1000.0f);
    for (int i = 0; i < c_objects; ++i) {
      auto* lod = new LodObject(nullptr);
      for (int level = 0; level < 3; ++level) lod->addChild(new PlayerObject());
      lod->setLodSelector("Near");
      lod->setPosition({place(random), 0.0f, place(random)});
      lods.push_back(lod);
      positions.push_back(lod->getPosition());
      levels.push_back(lod->getLodChildren());
    }
  }
  std::vector<IObject*> lods;
  std::vector<Vec3> positions;
  std::vector<std::vector<IObject*>> levels;
  std::vector<float> thresholds;
  Vec3 camera;
};

World& world() {
  static World w;
  return w;
}

void BM_LodGetFirstChild(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    for (IObject* lod : w.lods) benchmark::DoNotOptimize(lod->getFirstChild());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_objects);
}

void BM_PlainLoop(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    for (size_t i = 0; i < w.positions.size(); ++i) {
      Vec3 d = w.camera - w.positions[i];
      float v = (d.x * d.x + d.y * d.y + d.z * d.z) * lodObjectDistanceLodFactor;
      auto level = std::lower_bound(w.thresholds.begin(), w.thresholds.end(), v) - w.thresholds.begin();
      benchmark::DoNotOptimize(w.levels[i][static_cast<size_t>(level)]);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_objects);
}

BENCHMARK(BM_LodGetFirstChild);
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "BM_LodGetFirstChild", "getFirstChild", "BM_PlainLoop", "plain loop",
                                orka::bench::itemsPerSecond("objects/s"));
  return 0;
}
