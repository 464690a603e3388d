#pragma once
// The descriptors the ghost_sections target reads against, and the writer
// of its seeds: three global descriptors (one with a long update), a
// vehicle whose two alike parts share one part of its descriptor, and the
// local player's control object with baselines.
#include <cstdint>

#include "tests/engine/net/ReplicationSupport.h"

namespace orka::fuzz {

struct GhostFuzzFixture {
  static constexpr uint16_t c_controlId = 520;
  static constexpr uint16_t c_vehicleId = 530;
  static constexpr uint16_t c_firstGlobalId = 600;

  GhostFuzzFixture() {
    using namespace tes2::net;
    using namespace tes2::net::test;
    for (int i = 0; i < 3; ++i) {
      globals[i] = static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
      descriptors.createDescriptor(globals[i], uint16_t(c_firstGlobalId + i));
    }
    globals[2]->padding = 300;
    control = makeObject(nullptr, 0);
    descriptors.registerObject(control, c_controlId);
    vehicleTemplate = new TestTemplate(77, 38014, "vehicle");
    partTemplate = new TestTemplate(78, 38014, "part");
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
  tes2::net::test::TestObject* vehicle = nullptr;
};

}  // namespace orka::fuzz
