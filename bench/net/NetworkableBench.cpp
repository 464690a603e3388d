// 10,000 moving simple objects captured and written as ordinary ghost
// updates (position, rotation, rest flag, hit points, team), against writing
// the same values raw with writeBits. Prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/BitStream.h"
#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsNode.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::net;

constexpr int c_objects = 10000;

struct Objects {
  Objects() {
    g_classManager = createClassManager();
    IModule* modules[] = {createCoreModule(), world::createWorldObjectModule()};
    for (IModule* module : modules) {
      g_classManager->registerModule(module);
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
    createNetworkablePools();
    world::createArmorPool();
    for (int i = 0; i < c_objects; ++i) {
      auto* object = new world::PlayerObject(nullptr);
      auto* node = world::PhysicsNode::make<world::PhysicsNode>();
      node->setOwner(object);
      object->setComponent(world::CIPhysicsNode, node);
      node->release();
      if (world::Armor* armor = world::Armor::create(nullptr)) {
        armor->setMaxHitPoints(100.0f);
        armor->setHitPoints(100.0f);
        object->setComponent(world::CIArmor, armor);
        armor->release();
      }
      auto* n = static_cast<SimpleObjectNetworkable*>(
          createNetworkable<SimpleObjectNetworkable>(CINetworkable, nullptr));
      if (!n->attach(object)) std::abort();
      objects.push_back(object);
      networkables.push_back(n);
    }
  }
  // Every object moves and turns a little each frame.
  void move(int frame) {
    for (int i = 0; i < c_objects; ++i) {
      Mat4 m;
      m.setRotationZ(float((frame + i) % 360));
      m.setRow(3, Vec3(float(i % 100) * 4.0f + float(frame) * 0.01f, 2.0f, float(i / 100) * 4.0f), 1.0f);
      objects[i]->setTransform(m);
    }
  }
  std::vector<world::IObject*> objects;
  std::vector<SimpleObjectNetworkable*> networkables;
};

Objects& objects() {
  static Objects* s = new Objects();
  return *s;
}

void BM_NetworkableCaptureAndWrite(benchmark::State& state) {
  Objects& o = objects();
  BitStream stream(c_objects * 40);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    o.move(++frame);
    stream.reset();
    state.ResumeTiming();
    for (SimpleObjectNetworkable* n : o.networkables) {
      uint32_t mask = 0;
      n->capture(mask);
      if (!n->write(stream, nullptr, mask & n->getValidStateBits(), 2)) std::abort();
    }
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_objects);
}
BENCHMARK(BM_NetworkableCaptureAndWrite)->Unit(benchmark::kMillisecond);

// The same values straight from the snapshots: raw floats and whole words.
void BM_RawWriteBits(benchmark::State& state) {
  Objects& o = objects();
  BitStream stream(c_objects * 64);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    o.move(++frame);
    stream.reset();
    state.ResumeTiming();
    for (SimpleObjectNetworkable* n : o.networkables) {
      const SimpleObjectNetworkable::Snapshot& s = n->newest();
      uint8_t bytes[38];
      std::memcpy(bytes, &s.position, 12);
      std::memcpy(bytes + 12, &s.rotation, 16);
      std::memcpy(bytes + 28, &s.hitPoints, 4);
      bytes[32] = s.atRest;
      bytes[33] = s.team;
      uint16_t mask = 0x493;
      std::memcpy(bytes + 34, &mask, 2);
      if (!stream.writeBits(bytes, 36 * 8)) std::abort();
    }
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_objects);
}
BENCHMARK(BM_RawWriteBits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "Networkable", "capture and write", "Raw", "raw writeBits",
                                orka::bench::itemsPerSecond("objects/s"));
  return 0;
}
