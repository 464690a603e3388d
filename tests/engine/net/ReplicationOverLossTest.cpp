#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "LossyLoopback.h"
#include "ReplicationFixture.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/Connection.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"

namespace orka::tes2::net::test {
namespace {

constexpr int c_objects = 200;
constexpr uint16_t c_firstId = 513;
constexpr uint16_t c_controlId = 800;
constexpr uint16_t c_globalId = 900;

// One end: its own descriptor manager, session, objects and connection.
struct Replica {
  Replica() {
    ghosts = connection.ghostManager();
    ghosts->setDescriptorManager(&descriptors);
    ghosts->setSession(&session);
    for (int i = 0; i < c_objects; ++i) {
      TestNetworkable* part = nullptr;
      objects.push_back(makeObject(nullptr, -1, &part));
      parts.push_back(part);
      descriptors.registerObject(objects.back(), uint16_t(c_firstId + i));
    }
    control = makeObject(nullptr, 0, &controlPart);
    descriptors.registerObject(control, c_controlId);
    global = static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
    descriptors.createDescriptor(global, c_globalId);
    session.control = control;
    session.local = fakePlayer(1);
  }
  ~Replica() {
    descriptors.reset();
    for (TestObject* object : objects) dropObject(object);
    dropObject(control);
    global->release();
  }
  void read(const uint8_t* bytes, uint32_t length) {
    ASSERT_TRUE(connection.readStream().loadForReading(bytes, length));
    ASSERT_TRUE(connection.readHeader());
    ASSERT_TRUE(connection.readSections());
  }

  NetworkDescriptorManager descriptors;
  FakeSession session;
  Connection connection;
  GhostManager* ghosts;
  std::vector<TestObject*> objects;
  std::vector<TestNetworkable*> parts;
  TestObject* control;
  TestNetworkable* controlPart = nullptr;
  TestNetworkable* global;
};

class ReplicationOverLossTest : public ReplicationTest {
 protected:
  void SetUp() override {
    ReplicationTest::SetUp();
    previousFactory = io::g_socketFactory;
    io::g_socketFactory = &system;
  }
  void TearDown() override {
    io::g_socketFactory = previousFactory;
    ReplicationTest::TearDown();
  }
  io::SocketFactory* previousFactory = nullptr;
};

Vec3 placeAt(int i, uint32_t step) {
  return {float(i % 20) * 3.0f + 0.37f * float(step), float(i / 20) * 2.0f, std::sin(0.1f * float(step + i)) * 10.0f};
}

// 200 moving objects from a server to one client over loopback that loses
// 10 % of the datagrams both ways; scoping every 0.1 s as the game server does.
TEST_F(ReplicationOverLossTest, ClientCopiesFollowTheServerAndScopeDisablesThem) {
  std::srand(2026);
  Replica server, client;
  for (int i = 0; i < c_objects; ++i) server.ghosts->setCreatedOnClient(uint16_t(c_firstId + i));
  server.ghosts->setCreatedOnClient(c_controlId);
  server.ghosts->addGhost(server.descriptors.getDescriptor(c_globalId), -1.0f, false);
  orka::tes2::test::LossyLoopback link;
  ASSERT_TRUE(link.connect(0.1f));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int lost = 0;
  auto pump = [&] {
    link.pump([&](const uint8_t* bytes, uint32_t length) { server.read(bytes, length); },
              [&](bool delivered) {
                lost += delivered ? 0 : 1;
                EXPECT_TRUE(server.connection.packetDelivered(delivered));
              },
              [&](const uint8_t* bytes, uint32_t length) { client.read(bytes, length); },
              [&](bool delivered) { client.connection.packetDelivered(delivered); });
  };
  while (!link.connected && std::chrono::steady_clock::now() < deadline) pump();
  ASSERT_TRUE(link.connected);

  uint32_t step = 0;
  std::vector<bool> moving(c_objects, true);
  std::vector<bool> inScope(c_objects, true);
  // One server update and packet, then the client answers.
  auto runStep = [&] {
    ++step;
    for (int i = 0; i < c_objects; ++i) {
      if (moving[i]) server.objects[i]->setPosition(placeAt(i, step));
      server.parts[i]->value = i * 7 + (moving[i] ? int32_t(step) : 0);
    }
    std::vector<ChangedDescriptor> changes;
    for (auto& [id, descriptor] : server.descriptors.descriptors()) {
      ChangedDescriptor change;
      change.descriptor = descriptor;
      server.descriptors.captureMasks(descriptor, change.masks);
      changes.push_back(change);
    }
    server.ghosts->mergeChangeMasks(changes);
    if (step % 3 == 1) {
      server.ghosts->markAllForRemoval();
      EXPECT_EQ(server.ghosts->findGhost(c_globalId)->state, GhostRecord::Active);
      for (int i = 0; i < c_objects; ++i)
        if (inScope[i]) server.ghosts->addGhost(server.descriptors.getDescriptor(uint16_t(c_firstId + i)), 1.0f + float(i % 4), false);
    }
    server.session.sequence = int32_t(step);
    server.ghosts->setControlObject(fakePlayer(1), int32_t(step));
    server.ghosts->updatePriorities(step);
    if (server.connection.outstandingPackets() < 16) {
      ASSERT_TRUE(server.connection.transmit());
      if (server.connection.writeStream().size() != 0) {
        ASSERT_EQ(link.server->sendStream(link.connectionId, server.connection.writeStream(), 0), NsOk);
      }
    }
    link.server->flush(link.connectionId);
    for (int round = 0; round < 3; ++round) {
      pump();
      ASSERT_TRUE(client.connection.transmit());
      ASSERT_EQ(link.client->sendStream(client.connection.writeStream(), 0), NsOk);
      link.client->flush();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  };
  auto runUntil = [&](uint32_t last) {
    while (step < last && std::chrono::steady_clock::now() < deadline) runStep();
    ASSERT_EQ(step, last) << "out of time";
  };
  auto expectCopies = [&](const char* when) {
    for (int i = 0; i < c_objects; ++i) {
      const Vec3 a = server.objects[i]->getPosition();
      const Vec3 b = client.objects[i]->getPosition();
      const float q = TestNetworkable::c_positionStep / 2;
      EXPECT_TRUE(std::fabs(a.x - b.x) <= q && std::fabs(a.y - b.y) <= q && std::fabs(a.z - b.z) <= q)
          << when << ": object " << i;
      EXPECT_EQ(client.parts[i]->value, server.parts[i]->value) << when << ": object " << i;
      EXPECT_FALSE(client.objects[i]->getFlags() & world::OFDisabled) << when << ": object " << i;
    }
  };

  // Two seconds: 45 steps of movement, then the objects hold still.
  runUntil(45);
  std::fill(moving.begin(), moving.end(), false);
  runUntil(60);
  expectCopies("after 2 s");
  EXPECT_GT(client.controlPart->reads, 0);
  ASSERT_FALSE(client.session.predictions.empty());
  EXPECT_GT(client.session.predictions.back().sequence, 40);

  // The odd objects leave the scope and move on the server meanwhile.
  for (int i = 1; i < c_objects; i += 2) {
    inScope[i] = false;
    moving[i] = true;
  }
  runUntil(90);
  for (int i = 0; i < c_objects; ++i) {
    EXPECT_EQ(bool(client.objects[i]->getFlags() & world::OFDisabled), i % 2 == 1) << "object " << i;
    EXPECT_EQ(client.parts[i]->isActive(), i % 2 == 0) << "object " << i;
  }
  // They come back with their next update.
  std::fill(inScope.begin(), inScope.end(), true);
  std::fill(moving.begin(), moving.end(), false);
  runUntil(150);
  expectCopies("back in scope");
  EXPECT_EQ(server.ghosts->getError(), 0);
  EXPECT_EQ(client.ghosts->getError(), 0);
  EXPECT_GT(lost, 0);

  server.ghosts->resetGhosts();
  EXPECT_EQ(server.ghosts->ghostCount(), 1u);  // the global one stays
  EXPECT_NE(server.ghosts->findGhost(c_globalId), nullptr);
}

}  // namespace
}  // namespace orka::tes2::net::test
