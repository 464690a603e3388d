// A client's fixed step (the ghosts' prediction and the physics node
// manager's pass) with 512 parked vehicles 200 to 600 m from the local
// player, each ghost read twice from a server's capture, with sleeping
// physics on (distance 150) and off. Prints both step rates and their ratio,
// and how far the farthest vehicle stands from the server's place for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"

namespace {

using namespace orka;
using namespace orka::tes2;

constexpr int c_vehicles = 512;
constexpr float c_step = 1.0f / 30.0f;

// What the player sits in: a place that takes him.
class Seat final : public world::PlayerObject {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == world::IID_IPlayerControlObject ? &control : world::PlayerObject::queryInterface(iid);
  }
  class Control final : public world::PlayerControlObjectPart {
   public:
    explicit Control(IBase* owner) : PlayerControlObjectPart(owner) {}
  };
  Control control{static_cast<world::IObject*>(this)};
};

class BenchClient final : public ks::GameClient {
 public:
  void setLocal(ks::KsPlayer* player) { m_localPlayer = player; }
  // One fixed step's ghost and physics work, the clock moved on.
  void step(world::PhysicsNodeManager& nodes) {
    m_gameClock += c_step;
    advanceNetworkables(c_step);
    nodes.update(c_step, nullptr);
  }
};

Mat4 at(const Vec3& position) {
  Mat4 m;
  m.setRow(3, position, 1.0f);
  return m;
}

struct Scene {
  Scene() {
    g_classManager = createClassManager();
    IModule* modules[] = {createCoreModule(), world::createWorldObjectModule(), world::createPhysicsModule()};
    for (IModule* module : modules) {
      g_classManager->registerModule(module);
      module->init();
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
    net::createNetworkablePools();
    if (!world::createPhysicsPools()) std::abort();
    system = new world::PhysicsSystem();
    world::g_physicsSystem = system;
    nodes = new world::PhysicsNodeManager();
    net::g_networkDescriptorManager = &registry;
    info = new net::NetworkableInfo("Vehicle");
    info->setPredictionMode(net::PMLinear);

    // The server's side of every ghost: one object captured at each vehicle's place.
    world::IObject* serverObject = mobile();
    auto* server = attach(serverObject);
    for (int i = 0; i < c_vehicles; ++i) {
      const Vec3 place(200.0f + float(i % 32) * 12.5f, 5.0f, float(i / 32) * 25.0f);
      world::IObject* vehicle = mobile();
      vehicle->setTransform(at(place));
      vehicles.push_back({vehicle, place});
      net::SimpleObjectNetworkable* ghost = attach(vehicle);
      for (float timeMs : {0.0f, 100.0f}) {
        serverObject->setTransform(at(place));
        uint32_t mask = 0;
        server->capture(mask);
        net::BitStream stream(256);
        if (!server->write(stream, nullptr, 0x3, 2)) std::abort();
        stream.setMode(net::BitStream::ReadMode);
        ghost->read(stream, timeMs, false, nullptr);
      }
      if (!registry.registerObject(vehicle, 0)) std::abort();
    }
    auto* seat = new Seat();
    seat->setTransform(at(Vec3(0.0f, 5.0f, 0.0f)));
    player = new ks::KsPlayer();
    player->setAlive(true);
    player->setDefaultVehicle(seat);
    player->setVehicle(seat, 0);
    client.setLocal(player);
    client.setClientsideSleepingPhysicsDist(150.0f);
    // Past the ghosts' settling time: what sleeps, sleeps from the first step on.
    for (int i = 0; i < 60; ++i) client.step(*nodes);
  }
  world::IObject* mobile() {
    auto* object = new world::PlayerObject();
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(object);
    node->setMass(1000.0f);
    object->setComponent(world::CIPhysicsNode, node);
    nodes->addNode(node);
    node->release();
    return object;
  }
  net::SimpleObjectNetworkable* attach(world::IObject* object) {
    auto* n = static_cast<net::SimpleObjectNetworkable*>(
        net::createNetworkable<net::SimpleObjectNetworkable>(world::CINetworkable, nullptr));
    if (!n->attach(object)) std::abort();
    n->setInfo(info);
    object->setComponent(world::CINetworkable, n);
    n->release();
    return n;
  }

  // The farthest any vehicle stands from where the server has it.
  float offPlace() const {
    float most = 0.0f;
    for (const auto& [vehicle, place] : vehicles) {
      const Vec3 d = vehicle->getPosition() - place;
      most = std::max(most, std::sqrt(d.lengthSquared()));
    }
    return most;
  }

  std::vector<std::pair<world::IObject*, Vec3>> vehicles;
  world::PhysicsSystem* system = nullptr;
  world::PhysicsNodeManager* nodes = nullptr;
  net::NetworkDescriptorManager registry;
  net::NetworkableInfo* info = nullptr;
  ks::KsPlayer* player = nullptr;
  BenchClient client;
};

Scene& scene() {
  static Scene* s = new Scene();
  return *s;
}

void stepWith(benchmark::State& state, bool sleeping) {
  Scene& s = scene();
  s.client.setClientsideSleepingPhysics(sleeping);
  s.client.step(*s.nodes);
  for (auto _ : state) s.client.step(*s.nodes);
  state.SetItemsProcessed(state.iterations());
  // Metres: a sleeping vehicle stays drawn where its last update put it.
  state.counters["offPlace"] = s.offPlace();
}

void BM_ClientStepSleepingOn(benchmark::State& state) { stepWith(state, true); }
void BM_ClientStepSleepingOff(benchmark::State& state) { stepWith(state, false); }
BENCHMARK(BM_ClientStepSleepingOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientStepSleepingOn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "SleepingOn", "sleeping physics on", "SleepingOff",
                                "sleeping physics off", orka::bench::itemsPerSecond("steps/s"));
  return 0;
}
