// Arbitrary bits read by a client as ghost updates of the spring, engine,
// free camera, rotational bundle, control point, firearm and objective
// networkables: the first byte picks the kind, the second whether the first
// read restarts the history and the prediction mode; the rest are
// length-prefixed datagrams, each read and followed by the client update.
// Reads must not crash and the ring must stay within 16 snapshots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/net/BitStream.h"
#include "engine/net/EngineNetworkable.h"
#include "engine/net/FreeCameraNetworkable.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/RotationalBundleNetworkable.h"
#include "engine/net/SpringNetworkable.h"
#include "engine/world/BlockPool.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/RotationalBundle.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/Spring.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "game/net/ControlPointNetworkable.h"
#include "game/net/FireArmsNetworkable.h"
#include "game/net/ObjectiveNetworkable.h"
#include "game/objects/FireArms.h"
#include "game/objects/Objective.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/ProjectileTemplate.h"
#include "tests/engine/net/ReplicationSupport.h"

using namespace orka;
using namespace orka::tes2;

namespace {

// An objective with a fixed progress: the read writes into it.
class FuzzObjectiveImpl : public ks::ObjectiveImpl {
 public:
  ClassId getObjectiveClassId() override { return 0; }
  bool checkCondition(float) override { return false; }
  void onConditionMet() override {}
  void onCompleted() override {}
  float getProgress() override { return m_progress; }

 protected:
  explicit FuzzObjectiveImpl(world::IObjectTemplate* t) : ObjectiveImpl(t, nullptr) {}
  ~FuzzObjectiveImpl() override = default;
};
using FuzzObjective = world::ObjectShell<FuzzObjectiveImpl, world::CLSID_PlayerObject>;

// The pools and a vehicle body live as long as the process; each input gets
// a fresh object of its kind (pool memory is not scanned for leaks, so
// nothing is left to hang off it between inputs).
struct Kinds {
  static constexpr int c_count = 7;

  Kinds() {
    auto* body = new net::test::TestObject();
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(body);
    body->setComponent(world::CIPhysicsNode, node);
    node->release();
    vehicleNode = node;  // also held here: the body's memory is not scanned for leaks
    vehicle = body;
    ks::fireArmsPool().create();
    ks::projectilePool().create();
    ks::objectivePool().create();
    for (int i = 0; i < 2; ++i) {
      infos[i] = new net::NetworkableInfo("fuzz");
      infos[i]->setPredictionMode(i ? net::PMLinear : net::PMUsePhysics);
    }
  }

  // The object keeps its template; parts hang under the vehicle.
  template <class Template>
  world::IObject* fromTemplate(Template* t, bool part) {
    world::IObject* o = t->createObject();
    if (o && part && !world::physicsNodeOf(o)) t->createPhysicsNodeComponent(o);
    t->release();
    if (o && part) vehicle->addChild(o);
    return o;
  }

  world::IObject* makeObject(int kind) {
    switch (kind) {
      case 0: return fromTemplate(new world::SpringTemplate(), true);
      case 1: {
        auto* engine = new world::EngineTemplate();
        engine->numberOfGears = 4;
        engine->maxRotation = Vec3(1.0f, 0.0f, 1.0f);
        return fromTemplate(engine, true);
      }
      case 2: return fromTemplate(new world::FreeCameraTemplate(), false);
      case 3: {
        auto* bundle = new world::RotationalBundleTemplate();
        bundle->inputToYaw = 0;
        bundle->inputToPitch = 1;
        bundle->rememberExcessInput = true;
        bundle->maxSpeed = Vec3(0.0f, 10.0f, 10.0f);  // yaw without speed: a zero range
        return fromTemplate(bundle, true);
      }
      case 4: return fromTemplate(new ks::ControlPointTemplate(), false);
      case 5: {
        auto* rifle = new ks::FireArmsTemplate();
        rifle->magSize = 30;
        rifle->numOfMag = 5;
        return fromTemplate(rifle, false);
      }
      default: return new FuzzObjective();
    }
  }

  void dropObject(world::IObject* o) {
    if (o->getParent()) o->getParent()->removeChild(o);
    o->release();
  }

  net::Networkable* create(int kind) {
    using net::createNetworkable;
    IBase* made = nullptr;
    switch (kind) {
      case 0: made = createNetworkable<net::SpringNetworkable>(net::CINetworkable, nullptr); break;
      case 1: made = createNetworkable<net::EngineNetworkable>(net::CINetworkable, nullptr); break;
      case 2: made = createNetworkable<net::FreeCameraNetworkable>(net::CINetworkable, nullptr); break;
      case 3: made = createNetworkable<net::RotationalBundleNetworkable>(net::CINetworkable, nullptr); break;
      case 4: made = createNetworkable<ks::ControlPointNetworkable>(net::CINetworkable, nullptr); break;
      case 5: made = createNetworkable<ks::FireArmsNetworkable>(net::CINetworkable, nullptr); break;
      default: made = createNetworkable<ks::ObjectiveNetworkable>(net::CINetworkable, nullptr); break;
    }
    return static_cast<net::Networkable*>(made);
  }

  net::test::ReplicationWorld world;
  world::IObject* vehicle = nullptr;
  world::PhysicsNode* vehicleNode = nullptr;
  net::NetworkableInfo* infos[2] = {};
};

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  static Kinds* kinds = new Kinds();
  if (size < 2) return 0;
  const int kind = data[0] % Kinds::c_count;
  const bool reset = data[1] & 1;
  world::IObject* object = kinds->makeObject(kind);
  net::Networkable* n = object ? kinds->create(kind) : nullptr;
  if (n && n->attach(object)) {
    n->setInfo(kinds->infos[(data[1] >> 1) & 1]);
    net::BitStream stream(1500);
    float time = 0.0f;
    bool first = true;
    for (const std::vector<uint8_t>& datagram : fuzz::splitDatagrams(data + 2, size - 2)) {
      if (!stream.loadForReading(datagram.data(), uint32_t(datagram.size()))) continue;
      time += 33.0f;
      n->read(stream, time, first && reset, nullptr);
      first = false;
      n->predictor()->predict(time + 50.0f);
      if (n->snapshotCount() > 16) finding("snapshot ring overrun");
    }
  }
  if (n) n->release();
  if (object) kinds->dropObject(object);
  return 0;
}
