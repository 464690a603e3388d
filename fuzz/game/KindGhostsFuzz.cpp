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
#include "game/objects/GameObjectPools.h"
#include "game/objects/Objective.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/FireArmsTemplate.h"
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

// One object of each kind under a vehicle body; they live as long as the process.
struct Kinds {
  static constexpr int c_count = 7;

  template <class Template>
  world::IObject* make(Template* t) {
    world::IObject* o = t->createObject();
    if (!world::physicsNodeOf(o)) t->createPhysicsNodeComponent(o);
    vehicle->addChild(o);
    return o;
  }

  Kinds() {
    auto* body = new net::test::TestObject();
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(body);
    body->setComponent(world::CIPhysicsNode, node);
    node->release();
    vehicle = body;
    ks::fireArmsPool().create();
    ks::projectilePool().create();
    ks::objectivePool().create();
    objects[0] = make(new world::SpringTemplate());
    auto* engine = new world::EngineTemplate();
    engine->numberOfGears = 4;
    engine->maxRotation = Vec3(1.0f, 0.0f, 1.0f);
    objects[1] = make(engine);
    objects[2] = (new world::FreeCameraTemplate())->createObject();
    auto* bundle = new world::RotationalBundleTemplate();
    bundle->inputToYaw = 0;
    bundle->inputToPitch = 1;
    bundle->rememberExcessInput = true;
    bundle->maxSpeed = Vec3(0.0f, 10.0f, 10.0f);  // yaw without speed: a zero range
    objects[3] = make(bundle);
    objects[4] = (new ks::ControlPointTemplate())->createObject();
    auto* rifle = new ks::FireArmsTemplate();
    rifle->magSize = 30;
    rifle->numOfMag = 5;
    objects[5] = rifle->createObject();
    objects[6] = new FuzzObjective();
    for (int i = 0; i < 2; ++i) {
      infos[i] = new net::NetworkableInfo("fuzz");
      infos[i]->setPredictionMode(i ? net::PMLinear : net::PMUsePhysics);
    }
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
  world::IObject* objects[c_count] = {};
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
  net::Networkable* n = kinds->create(kind);
  if (!n) return 0;
  if (n->attach(kinds->objects[kind])) {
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
  n->release();
  return 0;
}
