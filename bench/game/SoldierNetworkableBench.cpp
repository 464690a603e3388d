// Soldier ghost updates: 10,000 soldier networkables captured, written as
// ordinary ghost updates and read into their client copies, against writing
// the same snapshot fields raw with writeBits. Prints both rates and their
// ratio. The soldier pool holds 256 soldiers, so the networkables share them
// (each still samples, codes and applies a whole soldier).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/net/BitStream.h"
#include "engine/world/BlockPool.h"
#include "engine/world/WorldModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "game/net/KsSoldierNetworkable.h"
#include "game/objects/KsSoldier.h"

namespace {

using namespace orka;
using namespace orka::tes2;
using orka::ks::KsSoldierNetworkable;

constexpr int c_networkables = 10000;
constexpr int c_soldiers = 128;  // a side; the pool holds 256

struct Soldiers {
  Soldiers() {
    g_classManager = createClassManager();
    IModule* modules[] = {createCoreModule(), world::createWorldObjectModule()};
    for (IModule* module : modules) {
      g_classManager->registerModule(module);
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
    net::createNetworkablePools();
    ks::soldierPool().create();
    geom::initAnimationStateMachine();
    for (const char* name : {"Lb_Stand", "Lb_Run", "Ub_Aim", "Ub_Fire"})
      geom::getAnimationStateMachine()->createState(name);
    for (int i = 0; i < c_soldiers; ++i) {
      server.push_back(makeSoldier());
      client.push_back(makeSoldier());
    }
    for (int i = 0; i < c_networkables; ++i) {
      written.push_back(attach(server[i % c_soldiers]));
      read.push_back(attach(client[i % c_soldiers]));
      read.back()->setHoldLocalState(false);
    }
  }
  static ks::KsSoldierImpl* makeSoldier() {
    auto* soldier = new ks::KsSoldier(nullptr);
    if (!soldier) std::abort();
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(soldier);
    soldier->setComponent(world::CIPhysicsNode, node);
    node->release();
    soldier->setBodyState(ks::KsSoldierImpl::c_lowerBody, 0);
    soldier->setBodyState(ks::KsSoldierImpl::c_upperBody, 2);
    return soldier;
  }
  static KsSoldierNetworkable* attach(world::IObject* soldier) {
    auto* n = static_cast<KsSoldierNetworkable*>(
        net::createNetworkable<KsSoldierNetworkable>(net::CINetworkable, nullptr));
    if (!n || !n->attach(soldier)) std::abort();
    return n;
  }
  // Every soldier runs and turns a little each frame and changes stance now and then.
  void move(int frame) {
    for (int i = 0; i < c_soldiers; ++i) {
      ks::KsSoldierImpl* s = server[i];
      Mat4 m;
      m.setRotationZ(float((frame + i) % 360));
      m.setRow(3, Vec3(float(i % 16) * 4.0f + float(frame) * 0.05f, 2.0f, float(i / 16) * 4.0f), 1.0f);
      s->setTransform(m);
      s->forwardSpeed = static_cast<int8_t>((frame + i) % 127);
      s->setBodyState(ks::KsSoldierImpl::c_lowerBody, (frame + i) % 20 == 0 ? 1 : 0);
    }
  }
  std::vector<ks::KsSoldierImpl*> server, client;
  std::vector<KsSoldierNetworkable*> written, read;
};

Soldiers& soldiers() {
  static Soldiers* s = new Soldiers();
  return *s;
}

void BM_SoldierCaptureWriteRead(benchmark::State& state) {
  Soldiers& o = soldiers();
  net::BitStream out(c_networkables * 40);
  net::BitStream in(c_networkables * 40);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    o.move(++frame);
    out.reset();
    state.ResumeTiming();
    for (KsSoldierNetworkable* n : o.written) {
      uint32_t mask = 0;
      n->capture(mask);
      if (!n->write(out, nullptr, mask & n->getValidStateBits(), 2)) std::abort();
    }
    in.loadForReading(out.data(), out.sizeInBytes());
    for (KsSoldierNetworkable* n : o.read) n->read(in, float(frame) * 33.0f, false, nullptr);
    benchmark::DoNotOptimize(in.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_networkables);
}
BENCHMARK(BM_SoldierCaptureWriteRead)->Unit(benchmark::kMillisecond);

// The same snapshot fields straight from the ring, whole.
void BM_SoldierRawWriteBits(benchmark::State& state) {
  Soldiers& o = soldiers();
  net::BitStream stream(c_networkables * 72);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    o.move(++frame);
    stream.reset();
    state.ResumeTiming();
    for (KsSoldierNetworkable* n : o.written) {
      const KsSoldierNetworkable::Snapshot& s = n->newest();
      uint8_t bytes[60];
      std::memcpy(bytes, &s.position, 12);
      std::memcpy(bytes + 12, &s.rotation, 16);
      std::memcpy(bytes + 28, &s.turnAngle, 4);
      std::memcpy(bytes + 32, &s.pointAngle, 4);
      std::memcpy(bytes + 36, s.layers, 8);
      std::memcpy(bytes + 44, s.movement, 2);
      std::memcpy(bytes + 46, &s.hitPoints, 4);
      std::memcpy(bytes + 50, &s.activeItem, 4);
      std::memcpy(bytes + 54, &s.weaponState, 2);
      bytes[56] = s.carried;
      bytes[57] = s.kitPart;
      uint16_t mask = 0x39FD;
      std::memcpy(bytes + 58, &mask, 2);
      if (!stream.writeBits(bytes, 60 * 8)) std::abort();
    }
    benchmark::DoNotOptimize(stream.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_networkables);
}
BENCHMARK(BM_SoldierRawWriteBits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "CaptureWriteRead", "capture, write and read", "RawWriteBits",
                                "raw writeBits", orka::bench::itemsPerSecond("soldiers/s"));
  return 0;
}
