#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ReplicationFixture.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/world/Player.h"
#include "engine/world/RotationalBundle.h"

namespace orka::tes2::net::test {
namespace {

class NetworkedPlayer final : public world::Player {
 public:
  explicit NetworkedPlayer(Networkable* networkable) : m_networkable(networkable) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == CINetworkable ? m_networkable : world::Player::queryInterface(iid);
  }

 private:
  Networkable* m_networkable;
};

class RotationalTemplate final : public world::RotationalBundleTemplate {
 public:
  explicit RotationalTemplate(int32_t id) { setId(id); }
};

TestNetworkable* looseNetworkable() {
  return static_cast<TestNetworkable*>(createNetworkable<TestNetworkable>(CINetworkable, nullptr));
}

using DescriptorTest = ReplicationTest;

TEST_F(DescriptorTest, NetworkIdsOfPlayersAutomaticAndRequested) {
  NetworkDescriptorManager manager;
  TestNetworkable* playerPart = looseNetworkable();
  auto* player = new NetworkedPlayer(playerPart);
  player->setId(7);
  EXPECT_EQ(manager.addPlayer(player), 15);  // 2 x id + 1
  EXPECT_EQ(playerPart->getNetworkId(), 15);

  TestNetworkable* parts[4] = {looseNetworkable(), looseNetworkable(), looseNetworkable(), looseNetworkable()};
  EXPECT_EQ(manager.createDescriptor(parts[0]), 513);
  EXPECT_EQ(manager.createDescriptor(parts[1], 600), 600);
  EXPECT_EQ(manager.createDescriptor(parts[2]), 601);  // the counter moved past the requested id
  EXPECT_EQ(manager.createDescriptor(parts[3], 600), 0);
  EXPECT_TRUE(logged("Duplicate descriptor detected error 600"));
  EXPECT_TRUE(logged("Failed to assign networkID"));
  EXPECT_EQ(manager.getDescriptor(0), nullptr);  // never filed under 0
  EXPECT_EQ(manager.descriptors().size(), 4u);
  // Without an object the descriptors are global.
  EXPECT_EQ(manager.globalDescriptors().size(), 4u);

  manager.removeDescriptor(600);
  manager.removeDescriptor(601);
  manager.recomputeNextId();
  EXPECT_EQ(manager.nextNetworkId(), 514);  // highest 513 + 1
  manager.removeDescriptor(513);
  manager.recomputeNextId();
  EXPECT_EQ(manager.nextNetworkId(), 512);  // highest is 15: at least 512
  manager.reset();
  EXPECT_TRUE(manager.descriptors().empty());
  EXPECT_EQ(manager.nextNetworkId(), 513);

  player->release();
  playerPart->release();
  for (TestNetworkable* n : parts) n->release();
}

// A server that runs for days makes more objects than 16 bits count: the
// automatic ids go round past the last one to the first automatic id, never
// to an id in use, and a tree of two positions gets two consecutive free ids
// (a client numbers the second on from the first).
TEST_F(DescriptorTest, AutomaticIdsGoRoundToFreeOnesAndATreeGetsAFreeRun) {
  NetworkDescriptorManager manager;
  std::vector<TestNetworkable*> parts;
  auto loose = [&] {
    parts.push_back(looseNetworkable());
    return parts.back();
  };
  EXPECT_EQ(manager.createDescriptor(loose()), 513);
  for (uint16_t requested : {515, 518, 65534}) EXPECT_EQ(manager.createDescriptor(loose(), requested), requested);
  EXPECT_EQ(manager.createDescriptor(loose()), 65535);
  EXPECT_EQ(manager.createDescriptor(loose()), 514);  // round, past 513 in use
  EXPECT_EQ(manager.createDescriptor(loose()), 516);  // past 515

  auto* rootTemplate = new TestTemplate(300, 50370, "jeep");
  auto* seatTemplate = new TestTemplate(301, 50370, "seat");
  TestNetworkable* rootPart = nullptr;
  TestNetworkable* seatPart = nullptr;
  TestObject* root = makeObject(rootTemplate, 0, &rootPart);
  TestObject* seat = makeObject(seatTemplate, 1, &seatPart);
  attachChild(root, seat);
  // 517 is free but 518 is not.
  EXPECT_EQ(manager.registerObject(root), 519);
  EXPECT_EQ(seatPart->getNetworkId(), 520);
  EXPECT_EQ(manager.createDescriptor(loose()), 521);
  EXPECT_FALSE(logged("Duplicate descriptor 514 detected error"));
  manager.removeDescriptor(519);
  dropObject(root);
  for (IBase* t : std::initializer_list<IBase*>{rootTemplate, seatTemplate}) t->release();
  manager.reset();
  for (TestNetworkable* n : parts) n->release();
}

// A vehicle root with two alike turrets and one with another top speed:
// the alike ones share a part unless their info is unique.
TEST_F(DescriptorTest, AlikeRotationalBundlesShareAPartUnlessUnique) {
  NetworkableInfo* unique = new NetworkableInfo("unique");
  unique->setIsUnique(true);
  struct Case {
    int32_t rootTemplateId;
    NetworkableInfo* info;
    std::vector<size_t> partSizes;
  };
  for (const Case& c : {Case{100, nullptr, {1, 2, 1}}, Case{101, unique, {1, 1, 1, 1}}}) {
    NetworkDescriptorManager manager;
    auto* rootTemplate = new TestTemplate(c.rootTemplateId, 38014, "tank");
    auto* turretA = new RotationalTemplate(11);
    auto* turretB = new RotationalTemplate(12);
    auto* faster = new RotationalTemplate(13);
    faster->maxSpeed = Vec3(2.0f, 1.0f, 1.0f);
    TestObject* root = makeObject(rootTemplate);
    TestObject* a = makeObject(turretA, -1, nullptr, c.info);
    TestObject* b = makeObject(turretB, -1, nullptr, c.info);
    TestObject* f = makeObject(faster, -1, nullptr, c.info);
    for (TestObject* child : {a, b, f}) attachChild(root, child);

    const uint16_t id = manager.registerObject(root);
    EXPECT_EQ(id, 513);
    NetworkableDescriptor* descriptor = manager.getDescriptor(id);
    ASSERT_NE(descriptor, nullptr);
    std::vector<size_t> sizes;
    for (const auto& part : descriptor->parts) sizes.push_back(part.size());
    EXPECT_EQ(sizes, c.partSizes) << "root template " << c.rootTemplateId;
    EXPECT_EQ(descriptor->own, 1);
    EXPECT_EQ(descriptor->owner, -1);
    EXPECT_EQ(manager.registeredTemplates().count(c.rootTemplateId), 1u);
    EXPECT_EQ(manager.scopedDescriptors().count(id), 1u);
    EXPECT_EQ(manager.getObject(id), root);

    dropObject(root);
    for (world::IObjectTemplate* t : std::initializer_list<world::IObjectTemplate*>{rootTemplate, turretA, turretB, faster})
      t->release();
  }
  unique->release();
}

// A vehicle whose root is a position with a second position below it: two
// descriptors with consecutive ids, owners by pco id, both removed with it.
TEST_F(DescriptorTest, TwoPositionsTwoDescriptorsRemovedTogether) {
  NetworkDescriptorManager manager;
  RecordingNotices notices;
  manager.setNotices(&notices);
  auto* rootTemplate = new TestTemplate(300, 50370, "jeep");
  auto* seatTemplate = new TestTemplate(301, 50370, "seat");
  auto* wheelTemplate = new TestTemplate(302, 38014, "wheel");
  TestNetworkable* rootPart = nullptr;
  TestNetworkable* seatPart = nullptr;
  TestObject* root = makeObject(rootTemplate, 0, &rootPart);
  TestObject* seat = makeObject(seatTemplate, 1, &seatPart);
  TestObject* wheel = makeObject(wheelTemplate);
  TestObject* gunner = makeObject(wheelTemplate);
  attachChild(root, wheel);
  attachChild(root, seat);
  attachChild(seat, gunner);

  EXPECT_EQ(manager.registerObject(root, 700), 700);
  EXPECT_EQ(seatPart->getNetworkId(), 701);
  NetworkableDescriptor* first = manager.getDescriptor(700);
  NetworkableDescriptor* second = manager.getDescriptor(701);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->owner, 0);
  EXPECT_EQ(second->owner, 1);
  EXPECT_EQ(first->own, 1);
  EXPECT_EQ(second->own, 0);
  // The wheel goes with the root, the gunner's part with the seat.
  EXPECT_EQ(first->parts.size(), 2u);
  EXPECT_EQ(second->parts.size(), 2u);
  EXPECT_EQ(first->maxSize, 4u);  // two parts of 2 bits
  EXPECT_EQ(notices.scoped, (std::vector<uint16_t>{700, 701}));

  manager.removeDescriptor(700);
  EXPECT_TRUE(manager.descriptors().empty());
  EXPECT_TRUE(manager.objects().empty());
  EXPECT_EQ(notices.removed, (std::vector<uint16_t>{700, 701}));

  dropObject(root);
  for (IBase* t : std::initializer_list<IBase*>{rootTemplate, seatTemplate, wheelTemplate}) t->release();
}

// Part writes: masks ANDed with the valid bits for ghosts, all bits for the
// control object, nothing at all when the descriptor does not fit.
TEST_F(DescriptorTest, PartWritesMasksAndRoom) {
  NetworkDescriptorManager manager;
  TestNetworkable* n = looseNetworkable();
  n->validBits = 0x1;
  n->minimumBits = 40;
  const uint16_t id = manager.createDescriptor(n);
  NetworkableDescriptor* descriptor = manager.getDescriptor(id);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->maxSize, 40u);

  uint32_t masks[12] = {0x3};
  BitStream stream(64);
  EXPECT_TRUE(manager.writeParts(stream, descriptor, masks, 2, true));
  EXPECT_TRUE(manager.writeParts(stream, descriptor, masks, 2, false));
  EXPECT_TRUE(manager.writeParts(stream, descriptor, nullptr, 3, false));
  EXPECT_TRUE(manager.writeParts(stream, descriptor, nullptr, 2, true));
  EXPECT_EQ(n->writtenMasks, (std::vector<uint32_t>{0x1, 0x3, ~0u, 0x1}));

  BitStream small(8);
  small.writeUInt(0, 30);  // 34 bits left, fewer than 40
  EXPECT_FALSE(manager.writeParts(small, descriptor, masks, 2, true));
  EXPECT_EQ(small.writePosition(), 30u);
  EXPECT_EQ(n->writtenMasks.size(), 4u);

  // Capture fills the part's mask word.
  uint32_t captured[12] = {};
  n->value = 5;
  EXPECT_TRUE(manager.captureMasks(descriptor, captured));
  EXPECT_EQ(captured[0], 0x3u);
  EXPECT_TRUE(manager.captureMasks(descriptor, captured));
  EXPECT_EQ(captured[0], 0x0u);
  EXPECT_FALSE(manager.captureMasks(nullptr, captured));
  n->release();
}

}  // namespace
}  // namespace orka::tes2::net::test
