// The object grid's sphere and frustum queries over 50,000 objects against a
// plain loop over the same objects in the same run. Prints both rates and the
// ratio for each query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/rend/Frustum.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::world;

class SphereGeometry final : public RefCounted<geom::IGeometry> {
 public:
  explicit SphereGeometry(float radius) : m_radius(radius) {}
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == geom::IID_IGeometry) ? this : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return m_radius; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  float m_radius;
  BoundingBox m_box;
};

constexpr int c_staticCount = 40000;
constexpr int c_mobileCount = 10000;
constexpr float c_worldSize = 2048.0f;

struct World {
  World() {
    g_classManager = createClassManager();
    IModule* modules[] = {createCoreModule(), createWorldObjectModule()};
    for (IModule* module : modules) {
      g_classManager->registerModule(module);
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    createWorldObjectPools();
    g_objectManager =
        static_cast<IObjectManager*>(g_classManager->createInstance(CLSID_ObjectManager, IID_IObjectManager, nullptr));
    g_objectManager->initGrid({0, 0}, {c_worldSize, c_worldSize}, 0, {});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(1.0f, c_worldSize - 1.0f), height(1.0f, 30.0f), size(0.5f, 6.0f);
    for (int i = 0; i < c_staticCount + c_mobileCount; ++i) {
      IObject* object = new PlayerObject();
      auto* geometry = new SphereGeometry(size(random));
      object->setComponent(CIGeometry, geometry);
      geometry->release();
      object->setFlags(OFCollision | OFVisible | (i >= c_staticCount ? OFMobile : 0u), 0);
      object->setPosition({place(random), height(random), place(random)});
      object->setFlags(OFInGrid, 0);
      objects.push_back(object);
    }
    g_objectManager->updateGrid();
    for (int i = 0; i < 256; ++i) {
      centres.push_back({place(random), height(random), place(random)});
      Mat4 camera;
      camera.rotateByAngles({std::uniform_real_distribution<float>(-180.0f, 180.0f)(random), 0.0f, 0.0f});
      camera.setRow(3, {place(random), 10.0f, place(random)}, 1.0f);
      Frustum frustum;
      frustum.setPerspective(1.2f, 1.0f, 1.0f, 300.0f);
      frustum.transform(camera);
      frustums.push_back(frustum);
    }
  }
  std::vector<IObject*> objects;
  std::vector<Vec3> centres;
  std::vector<Frustum> frustums;
};

World& world() {
  static World w;
  return w;
}

constexpr float c_queryRadius = 50.0f;

void BM_GridSphere(benchmark::State& state) {
  World& w = world();
  ObjectList list;
  size_t i = 0;
  for (auto _ : state) {
    g_objectManager->getObjectsInSphere(w.centres[i++ % w.centres.size()], c_queryRadius, list, nullptr);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BruteSphere(benchmark::State& state) {
  World& w = world();
  ObjectList list;
  size_t i = 0;
  for (auto _ : state) {
    const Vec3& c = w.centres[i++ % w.centres.size()];
    list.clear();
    for (IObject* o : w.objects) {
      float reach = o->getRadius() + c_queryRadius;
      if ((o->getPosition() - c).lengthSquared() <= reach * reach) list.push_back(o);
    }
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_GridFrustum(benchmark::State& state) {
  World& w = world();
  ObjectList list;
  size_t i = 0;
  for (auto _ : state) {
    g_objectManager->getVisibleObjects(w.frustums[i++ % w.frustums.size()], list, nullptr, true, false);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BruteFrustum(benchmark::State& state) {
  World& w = world();
  ObjectList list;
  size_t i = 0;
  for (auto _ : state) {
    const Frustum& f = w.frustums[i++ % w.frustums.size()];
    list.clear();
    for (IObject* o : w.objects) {
      Vec3 p = o->getPosition();
      float r = o->getRadius();
      bool outside = false;
      for (int plane = 0; plane < Frustum::PlaneCount && !outside; ++plane)
        outside = f.worldPlane(plane).distance(p) > r;
      if (!outside) list.push_back(o);
    }
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GridSphere);
BENCHMARK(BM_BruteSphere);
BENCHMARK(BM_GridFrustum);
BENCHMARK(BM_BruteFrustum);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orka::bench::RateReporter reporter("items_per_second");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* pairs[][3] = {{"BM_GridSphere", "BM_BruteSphere", "sphere"},
                            {"BM_GridFrustum", "BM_BruteFrustum", "frustum"}};
  for (const auto& pair : pairs) {
    double grid = reporter.rates[pair[0]];
    double brute = reporter.rates[pair[1]];
    if (grid > 0 && brute > 0)
      std::printf("%s queries over %d objects: grid %.0f queries/s, brute force %.0f queries/s, ratio %.2f\n", pair[2],
                  c_staticCount + c_mobileCount, grid, brute, grid / brute);
  }
  benchmark::Shutdown();
  return 0;
}
