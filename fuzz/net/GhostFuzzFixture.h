#pragma once
// The descriptors the ghost_sections target reads against, and the writer
// of its seeds: three global descriptors (one with a long update), a
// vehicle whose two alike parts share one part of its descriptor, and the
// local player's control object with baselines. A simple-object networkable
// on a mobile object is a global descriptor of its own and a part of the
// control object, so it is read in ordinary updates and against baselines.
// The fixture lives as long as the process: what its objects hold comes from
// the pools, so nothing hangs off the heap unreferenced.
#include <cstdint>

#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/PhysicsNode.h"
#include "tests/engine/net/ReplicationSupport.h"

namespace orka::fuzz {

struct GhostFuzzFixture {
  static constexpr uint16_t c_controlId = 520;
  static constexpr uint16_t c_vehicleId = 530;
  static constexpr uint16_t c_firstGlobalId = 600;
  static constexpr uint16_t c_simpleId = 610;

  // A mobile object with a simple-object networkable.
  static tes2::net::test::TestObject* makeSimpleObject(tes2::world::IObjectTemplate* objectTemplate) {
    using namespace tes2;
    auto* object = new net::test::TestObject(objectTemplate);
    auto* node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(object);
    object->setComponent(world::CIPhysicsNode, node);
    node->release();
    IBase* networkable =
        net::createNetworkable<net::SimpleObjectNetworkable>(net::CINetworkable, nullptr);
    static_cast<net::Networkable*>(networkable)->attach(object);
    object->setComponent(world::CINetworkable, networkable);
    networkable->release();
    return object;
  }

  GhostFuzzFixture() {
    using namespace tes2::net;
    using namespace tes2::net::test;
    for (int i = 0; i < 3; ++i) {
      globals[i] = static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
      descriptors.createDescriptor(globals[i], uint16_t(c_firstGlobalId + i));
    }
    globals[2]->padding = 300;
    tes2::world::createPhysicsPools();
    simple = makeSimpleObject(nullptr);
    descriptors.createDescriptor(networkableOf(simple), c_simpleId);
    control = makeObject(nullptr, 0);
    partTemplate = new TestTemplate(78, 38014, "part");
    attachChild(control, makeSimpleObject(partTemplate));
    descriptors.registerObject(control, c_controlId);
    vehicleTemplate = new TestTemplate(77, 38014, "vehicle");
    vehicle = makeObject(vehicleTemplate);
    for (int i = 0; i < 2; ++i) attachChild(vehicle, makeObject(partTemplate));
    descriptors.registerObject(vehicle, c_vehicleId);
    session.local = fakePlayer(1);
    session.control = control;
    session.bot = fakePlayer(2);
    session.botId = 5;
  }

  tes2::net::test::ReplicationWorld world;
  tes2::net::NetworkDescriptorManager descriptors;
  tes2::net::test::FakeSession session;
  tes2::net::test::TestNetworkable* globals[3] = {};
  tes2::net::test::TestTemplate* vehicleTemplate = nullptr;
  tes2::net::test::TestTemplate* partTemplate = nullptr;
  tes2::net::test::TestObject* control = nullptr;
  tes2::net::test::TestObject* simple = nullptr;
  tes2::net::test::TestObject* vehicle = nullptr;
};

}  // namespace orka::fuzz
