#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ReplicationFixture.h"
#include "engine/net/BitStream.h"

namespace orka::tes2::net::test {
namespace {

TestNetworkable* looseNetworkable() {
  return static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
}

// One side of a scripted exchange: a descriptor manager with global
// descriptors of test networkables and a ghost manager on it.
struct Side {
  explicit Side(int count, uint16_t firstId = 600) {
    ghosts = makeGhostManager(descriptors, &session);
    for (int i = 0; i < count; ++i) {
      parts.push_back(looseNetworkable());
      descriptors.createDescriptor(parts.back(), uint16_t(firstId + i));
    }
  }
  ~Side() {
    ghosts->release();
    descriptors.reset();
    for (TestNetworkable* n : parts) n->release();
  }
  NetworkableDescriptor* descriptor(int i) { return descriptors.getDescriptor(parts[i]->getNetworkId()); }
  // One packet: the section's bytes, 0 when nothing was written.
  int32_t send(BitStream& stream) {
    stream.reset();
    stream.setLimit(1400);
    PacketRecord record;
    return ghosts->writePacket(stream, record, 0);
  }
  void report(bool delivered) { ghosts->packetDelivered(PacketRecord(), delivered); }

  NetworkDescriptorManager descriptors;
  FakeSession session;
  GhostManager* ghosts;
  std::vector<TestNetworkable*> parts;
};

// Reads a written section on a client with the same descriptors.
bool deliver(BitStream& section, Side& client) {
  BitStream in(1024);
  in.loadForReading(section.data(), section.sizeInBytes());
  return client.ghosts->readPacket(in);
}

using GhostManagerTest = ReplicationTest;

TEST_F(GhostManagerTest, LostMasksReturnOnlyForBitsNoLaterPacketCarries) {
  Side server(2), client(2);
  BitStream stream(1024);
  for (int i = 0; i < 2; ++i) server.ghosts->addGhost(server.descriptor(i), 1.0f, false);
  server.parts[0]->value = 11;
  server.ghosts->updatePriorities(1);
  EXPECT_EQ(server.ghosts->candidateCount(), 2u);  // new ghosts: every bit set
  ASSERT_GT(server.send(stream), 0);                 // packet 1: both complete
  ASSERT_TRUE(deliver(stream, client));
  EXPECT_EQ(client.parts[0]->value, 11);
  EXPECT_EQ(client.ghosts->serverStep(), 1u);

  // Unchanged ghosts are no candidates: nothing is written.
  server.ghosts->updatePriorities(2);
  EXPECT_EQ(server.ghosts->candidateCount(), 0u);
  EXPECT_EQ(server.send(stream), 0);
  EXPECT_EQ(stream.size(), 0u);

  ChangedDescriptor change;
  change.descriptor = server.descriptor(0);
  change.masks[0] = 0x1;
  server.ghosts->mergeChangeMasks({change});
  server.ghosts->updatePriorities(3);
  ASSERT_GT(server.send(stream), 0);  // packet 2: ghost 0, bit 0 only
  server.report(false);               // packet 1 lost while packet 2 flies
  const GhostRecord* first = server.ghosts->findGhost(600);
  const GhostRecord* second = server.ghosts->findGhost(601);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->masks[0], ~0x1u);
  EXPECT_EQ(first->masks[1], ~0u);
  EXPECT_EQ(second->masks[0], ~0u);
  EXPECT_EQ(first->priority, 10000.0f);
  server.report(true);
  EXPECT_EQ(server.ghosts->packetsInFlight(), 0u);
}

TEST_F(GhostManagerTest, RemovalsAreResentAfterLossAndGhostsFreedAfterTheirWrite) {
  Side server(3), client(3);
  BitStream stream(1024);
  for (int i = 0; i < 3; ++i) server.ghosts->addGhost(server.descriptor(i), 1.0f, false);
  server.ghosts->updatePriorities(1);
  ASSERT_GT(server.send(stream), 0);
  server.report(true);

  server.ghosts->removeGhost(server.descriptor(1));
  server.ghosts->updatePriorities(2);
  ASSERT_GT(server.send(stream), 0);
  EXPECT_EQ(server.ghosts->ghostCount(), 2u);  // freed once written
  EXPECT_EQ(server.ghosts->findGhost(601), nullptr);
  server.report(false);
  EXPECT_EQ(server.ghosts->pendingRemovals(), 1u);
  server.ghosts->updatePriorities(3);
  ASSERT_GT(server.send(stream), 0);  // the removal again, without any candidate
  EXPECT_EQ(server.ghosts->pendingRemovals(), 0u);
  client.parts[1]->setActive(true);
  ASSERT_TRUE(deliver(stream, client));
  EXPECT_FALSE(client.parts[1]->isActive());

  // Scoping: globals survive, the rest go; resetGhosts frees all.
  server.ghosts->addGhost(server.descriptor(1), -1.0f, false);
  server.ghosts->markAllForRemoval();
  EXPECT_EQ(server.ghosts->findGhost(600)->state, GhostRecord::Removing);
  EXPECT_EQ(server.ghosts->findGhost(601)->state, GhostRecord::Active);
  EXPECT_EQ(server.ghosts->findGhost(601)->priority, 255.0f);
  server.ghosts->resetGhosts();
  EXPECT_EQ(server.ghosts->ghostCount(), 1u);
}

// A map restart frees the scoped ghosts but keeps the globals, whose state
// the server takes as already sent: the full update that follows the
// client's taking the restart sends each kept one again complete, so a client
// whose copy went astray gets the server's state back.
TEST_F(GhostManagerTest, AFullUpdateAfterAResetSendsTheKeptGhostsCompleteAgain) {
  Side server(2), client(2);
  BitStream stream(1024);
  server.ghosts->addGhost(server.descriptor(0), -1.0f, false);  // global
  server.ghosts->addGhost(server.descriptor(1), 1.0f, false);
  server.parts[0]->value = 42;
  server.ghosts->updatePriorities(1);
  ASSERT_GT(server.send(stream), 0);
  ASSERT_TRUE(deliver(stream, client));
  server.report(true);
  EXPECT_EQ(client.parts[0]->value, 42);

  client.parts[0]->value = 7;
  server.ghosts->resetGhosts();
  EXPECT_EQ(server.ghosts->ghostCount(), 1u);
  server.ghosts->updatePriorities(2);
  EXPECT_EQ(server.ghosts->candidateCount(), 0u);  // kept, and never sent again by itself

  server.ghosts->fullUpdate();
  const GhostRecord* kept = server.ghosts->findGhost(600);
  ASSERT_NE(kept, nullptr);
  for (uint32_t mask : kept->masks) EXPECT_EQ(mask, ~0u);
  EXPECT_EQ(kept->priority, 10000.0f);
  server.ghosts->updatePriorities(3);
  EXPECT_EQ(server.ghosts->candidateCount(), 1u);
  ASSERT_GT(server.send(stream), 0);
  ASSERT_TRUE(deliver(stream, client));
  EXPECT_EQ(client.parts[0]->value, 42);
  EXPECT_EQ(kept->sentCount, 2);
  // A ghost on its way out stays a removal.
  server.ghosts->markAllForRemoval();
  server.ghosts->addGhost(server.descriptor(1), 1.0f, false);
  server.ghosts->removeGhost(server.descriptor(1));
  server.ghosts->fullUpdate();
  EXPECT_EQ(server.ghosts->findGhost(601)->state, GhostRecord::Removing);
}

// A ghost whose descriptor went away without a removal (a reset of the
// descriptor manager) is sent as a removal, never through the old descriptor.
TEST_F(GhostManagerTest, GhostOfAVanishedDescriptorIsSentAsARemoval) {
  Side server(1), client(1);
  BitStream stream(1024);
  server.ghosts->addGhost(server.descriptor(0), 1.0f, false);
  server.descriptors.reset();
  server.ghosts->updatePriorities(1);
  ASSERT_GT(server.send(stream), 0);
  EXPECT_EQ(server.ghosts->ghostCount(), 0u);
  ASSERT_TRUE(deliver(stream, client));
  EXPECT_FALSE(client.parts[0]->isActive());
  EXPECT_EQ(client.parts[0]->reads, 0);
}

TEST_F(GhostManagerTest, RaiseOnlyNeverLowersAPriorityBelowTheTop) {
  Side server(2);
  NetworkableDescriptor* d = server.descriptor(0);
  server.ghosts->addGhost(d, 1.0f, true);  // a new ghost starts at the top
  EXPECT_EQ(server.ghosts->findGhost(600)->priority, 10000.0f);
  struct Step {
    float priority;
    bool raiseOnly;
    float expected;
  };
  for (const Step& s : {Step{0.03f, true, 0.03f}, Step{5.0f, false, 5.0f}, Step{3.0f, true, 5.0f},
                        Step{8.0f, true, 8.0f}, Step{2.0f, false, 2.0f}}) {
    server.ghosts->addGhost(d, s.priority, s.raiseOnly);
    EXPECT_EQ(server.ghosts->findGhost(600)->priority, s.expected) << s.priority;
  }
}

// Sections written by hand: header, then entries.
struct Section {
  BitStream stream{256};
  explicit Section(uint32_t entries) {
    stream.writeUInt(77, 32);
    stream.writeUInt(entries, 8);
    stream.writeBool(false);
  }
  void update(uint16_t id, uint32_t size) {
    stream.writeUInt(1, 2);
    stream.writeUInt(id, 16);
    stream.writeBool(false);
    stream.writeUInt(size, 11);
  }
};

TEST_F(GhostManagerTest, ClientSkipsUnknownIdsBySizeAndRejectsMalformedEntries) {
  Side client(1);
  {
    Section s(3);
    s.update(999, 9);
    s.stream.writeUInt(0x1ff, 9);  // someone else's bits
    s.update(998, 0);              // an empty update the server may write
    s.update(600, 2 + 32);
    s.stream.writeUInt(1, 2);
    s.stream.writeSigned(-42, 32);
    ASSERT_TRUE(deliver(s.stream, client));
    EXPECT_EQ(client.parts[0]->value, -42);
    EXPECT_EQ(client.ghosts->getError(), 0);
  }
  struct Case {
    const char* what;
    std::function<void(Section&)> body;
  };
  const Case cases[] = {
      {"unknown id past the end", [](Section& s) { s.update(999, 2000); }},
      {"size differing from the bits read", [](Section& s) {
         s.update(600, 5);
         s.stream.writeUInt(0, 2);
         s.stream.writeUInt(0, 3);
       }},
      {"kind 2", [](Section& s) {
         s.stream.writeUInt(2, 2);
         s.stream.writeUInt(600, 16);
       }},
      {"entries missing", [](Section&) {}},
  };
  for (const Case& c : cases) {
    Side fresh(1);
    Section s(1);
    c.body(s);
    EXPECT_FALSE(deliver(s.stream, fresh)) << c.what;
    EXPECT_EQ(fresh.ghosts->getError(), IStreamManager::ReadFailed) << c.what;
  }
}

TEST_F(GhostManagerTest, LimitsOfIdsPartsEntriesAndSizes) {
  // More than 12 parts: not ghosted.
  {
    Side server(0);
    NetworkableDescriptor wide;
    wide.networkId = 900;
    std::vector<TestNetworkable*> parts;
    for (int i = 0; i < 13; ++i) {
      parts.push_back(looseNetworkable());
      wide.parts.push_back({parts.back()});
    }
    server.ghosts->addGhost(&wide, 1.0f, false);
    EXPECT_TRUE(logged("To many statemasks"));
    EXPECT_EQ(server.ghosts->ghostCount(), 0u);
    for (TestNetworkable* n : parts) n->release();
  }
  // 1023 ghost ids, then none.
  {
    Side server(1024, 1000);
    for (int i = 0; i < 1024; ++i) server.ghosts->addGhost(server.descriptor(i), 1.0f, false);
    server.ghosts->updatePriorities(1);
    EXPECT_TRUE(logged("Out of ghost ids: 1 object went without one"));
    EXPECT_EQ(server.ghosts->ghostCount(), 1023u);
  }
  // 300 ghosts of 2 bits: at most 255 entries a section, the rest next time.
  {
    Side server(300, 1000);
    for (auto* n : server.parts) n->validBits = 0;
    BitStream stream(1024);
    for (int i = 0; i < 300; ++i) server.ghosts->addGhost(server.descriptor(i), 1.0f, false);
    int sections = 0;
    for (uint32_t step = 1; step < 40; ++step) {
      server.ghosts->updatePriorities(step);
      if (server.send(stream) == 0) break;
      stream.setMode(BitStream::ReadMode);
      stream.setReadPosition(32);
      EXPECT_LE(stream.readUInt(8), 40u);  // 40 attempts a packet
      ++sections;
    }
    EXPECT_EQ(sections, 8);  // 300 updates, 40 a packet
    for (int i = 0; i < sections; ++i) server.report(true);
    // 300 removals lost on the wire come back as 255 entries and then 45.
    for (int i = 0; i < 300; ++i) server.ghosts->removeGhost(server.descriptor(i));
    int lost = 0;
    for (uint32_t step = 50; server.ghosts->ghostCount() > 0 && step < 100; ++step, ++lost) {
      server.ghosts->updatePriorities(step);
      ASSERT_GT(server.send(stream), 0);
    }
    while (lost--) server.report(false);
    EXPECT_EQ(server.ghosts->pendingRemovals(), 300u);
    for (uint32_t expected : {255u, 45u}) {
      ASSERT_GT(server.send(stream), 0);
      stream.setMode(BitStream::ReadMode);
      stream.setReadPosition(32);
      EXPECT_EQ(stream.readUInt(8), expected);
    }
  }
  // An update above 2047 bits is not sent; the ghost keeps its masks.
  {
    Side server(1);
    server.parts[0]->padding = 2100;
    BitStream stream(1024);
    server.ghosts->addGhost(server.descriptor(0), 1.0f, false);
    server.ghosts->updatePriorities(1);
    EXPECT_EQ(server.send(stream), 0);
    EXPECT_EQ(server.ghosts->findGhost(600)->masks[0], ~0u);
  }
}

}  // namespace
}  // namespace orka::tes2::net::test

namespace orka::tes2::net::test {
namespace {

class TextDrawer final : public IGhostDebugDrawer {
 public:
  bool toScreen(const Vec3& world, float& x, float& y) override {
    x = world.x;
    y = world.y;
    return true;
  }
  void print(float, float, const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// Only the sendable ghost near the camera and in its view is printed.
// More objects in scope than ids: the most important hold them, the rest are
// counted, and the shortage is logged at once and then at most once a minute
// of server time, with the number of objects that went without.
TEST_F(GhostManagerTest, AShortageLeavesOutTheLeastImportantAndIsLoggedOnceAMinute) {
  Side server(1100, 1000);
  std::vector<GhostManager::ScopeCandidate> candidates;
  // The server's order: the scope, then the priorities for the packet.
  auto scope = [&](uint32_t step) {
    server.ghosts->markAllForRemoval();
    server.ghosts->addScopedGhosts(candidates, 3);
    server.ghosts->updatePriorities(step);
  };
  auto lines = [&] {
    auto log = errorLog();
    return std::count_if(log.begin(), log.end(), [](const std::string& line) {
      return line.rfind("Out of ghost ids", 0) == 0;
    });
  };
  // Given from the least important up: the order does not decide.
  for (int i = 0; i < 1100; ++i) candidates.push_back({server.descriptor(i), float(i + 1)});
  scope(1);
  EXPECT_EQ(server.ghosts->ghostCount(), 1020u);  // 3 kept for later ghosts
  EXPECT_EQ(server.ghosts->findGhost(1079), nullptr);
  EXPECT_NE(server.ghosts->findGhost(1080), nullptr);
  EXPECT_TRUE(logged("Out of ghost ids: 80 objects went without one"));
  // The same shortage every step for the rest of the minute: no line.
  for (uint32_t step = 2; step < 1800; step += 15) scope(step);
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(server.ghosts->unloggedShortage(), 80u);
  scope(1801);
  EXPECT_TRUE(logged("Out of ghost ids: 80 objects went without one in the last minute"));
  EXPECT_EQ(lines(), 2);
  EXPECT_EQ(server.ghosts->unloggedShortage(), 0u);

  // One of those left out becomes the most important: it takes a free id at
  // once, and the least important ghost gives its own up once its removal is
  // written (before long: a ghost on its way out is at the top priority).
  candidates.push_back({server.descriptor(0), 5000.0f});
  scope(1802);
  EXPECT_NE(server.ghosts->findGhost(1000), nullptr);
  ASSERT_NE(server.ghosts->findGhost(1080), nullptr);
  EXPECT_EQ(server.ghosts->findGhost(1080)->state, GhostRecord::Removing);
  BitStream stream(1024);
  for (uint32_t step = 1803; step < 1823 && server.ghosts->findGhost(1080); ++step) {
    ASSERT_GT(server.send(stream), 0);
    scope(step);
  }
  EXPECT_EQ(server.ghosts->findGhost(1080), nullptr);
  EXPECT_EQ(server.ghosts->ghostCount(), 1020u);
  EXPECT_EQ(lines(), 2);
  // Ghosts of negative priority (kept whatever the scope) take from the room.
  Side kept(1100, 1000);
  for (int i = 0; i < 100; ++i) kept.ghosts->addGhost(kept.descriptor(i), -1.0f, false);
  std::vector<GhostManager::ScopeCandidate> rest;
  for (int i = 100; i < 1100; ++i) rest.push_back({kept.descriptor(i), 1.0f});
  kept.ghosts->addScopedGhosts(rest, 0);
  EXPECT_EQ(kept.ghosts->ghostCount(), 1023u);
  EXPECT_EQ(kept.ghosts->unloggedShortage(), 77u);
}

TEST_F(GhostManagerTest, DebugDisplayPrintsGhostsInViewAndRange) {
  NetworkDescriptorManager descriptors;
  FakeSession session;
  GhostManager* ghosts = makeGhostManager(descriptors, &session);
  const Vec3 places[] = {{0, 0, 50}, {0, 0, 500}, {0, 0, -50}, {5, 0, 60}};
  std::vector<TestObject*> objects;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(makeObject());
    objects.back()->setPosition(places[i]);
    const uint16_t id = descriptors.registerObject(objects.back(), uint16_t(530 + i));
    ghosts->setCreatedOnClient(id);
    ghosts->addGhost(descriptors.getDescriptor(id), 1.0f, false);
  }
  ghosts->removeGhost(descriptors.getDescriptor(533));
  ghosts->updatePriorities(1);
  TextDrawer drawer;
  ghosts->drawDebug(drawer, Vec3(), Vec3(0, 0, 1), 0.9f);
  EXPECT_EQ(drawer.lines, (std::vector<std::string>{"ghost 530 Prio: 10000.000000 PrioBoost: 10000.000000 sent:0"}));
  EXPECT_EQ(ghosts->highestPriority(), 10000.0f);
  ghosts->release();
  descriptors.reset();
  for (TestObject* object : objects) dropObject(object);
}

}  // namespace
}  // namespace orka::tes2::net::test
