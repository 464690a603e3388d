// The manager's networkable: the server captures and writes the groups, a
// client manager with the same group numbers reads them through a bit stream.
#include <gtest/gtest.h>

#include "engine/net/BitStream.h"
#include "game/spawn/SpawnPointManagerNetworkable.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/spawn/SpawnWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::net::BitStream;

class SpawnReplicationTest : public SpawnWorld {
 protected:
  void SetUp() override {
    SpawnWorld::SetUp();
    m_client = new KsSpawnPointManager();
  }
  void TearDown() override {
    m_client->release();
    SpawnWorld::TearDown();
  }
  // Both sides hold the groups, as the level scripts make them.
  void groups(std::initializer_list<uint32_t> numbers) {
    for (uint32_t n : numbers) {
      manager().selectGroup(n);
      m_client->selectGroup(n);
    }
  }
  SpawnPointManagerNetworkable& server() { return *manager().networkable(); }
  // One network update: capture, write, read on the client; the mask written.
  uint32_t update() {
    uint32_t mask = 0;
    server().capture(mask);
    BitStream out(256);
    EXPECT_TRUE(server().write(out, nullptr, mask, 2));
    BitStream in(256);
    in.loadForReading(out.data(), out.sizeInBytes());
    m_client->networkable()->read(in, 0.0f, false, nullptr);
    return mask;
  }

  KsSpawnPointManager* m_client = nullptr;
};

TEST_F(SpawnReplicationTest, GroupReachesTheClientWithTeamUsabilityAndPosition) {
  groups({1, 7});
  ASSERT_TRUE(server().attach(nullptr));
  addPoint(7, Vec3(500, 3, 250));
  manager().getGroup(7)->team = 2;
  EXPECT_EQ(update(), 0b10u);  // group 1 is as the attach snapshot has it

  const SpawnGroup* seven = m_client->getGroup(7);
  EXPECT_EQ(seven->team, 2);
  EXPECT_TRUE(seven->active);
  EXPECT_NEAR(seven->position.x, 498.04f, 0.01f);
  EXPECT_EQ(seven->position.y, 0.0f);
  EXPECT_NEAR(seven->position.z, 247.06f, 0.01f);
  // A second update with nothing changed sends no group.
  EXPECT_EQ(update(), 0u);
}

TEST_F(SpawnReplicationTest, NeverAssignedTeamArrivesAsMinusOneAndLockedTeamStays) {
  groups({1, 2});
  addPoint(1, Vec3(10, 0, 10));
  addPoint(2, Vec3(10, 0, 10));
  ASSERT_TRUE(server().attach(nullptr));
  manager().getGroup(2)->team = 1;
  m_client->getGroup(1)->team = 0;
  m_client->getGroup(2)->enableToChangeTeam = false;
  m_client->getGroup(2)->active = false;
  uint32_t mask = 0;
  server().capture(mask);
  mask = ~0u;
  BitStream out(256);
  ASSERT_TRUE(server().write(out, nullptr, mask, 2));
  BitStream in(256);
  in.loadForReading(out.data(), out.sizeInBytes());
  m_client->networkable()->read(in, 0.0f, false, nullptr);
  EXPECT_EQ(m_client->getGroup(1)->team, -1);
  EXPECT_EQ(m_client->getGroup(2)->team, -1);  // kept: changes are locked
  EXPECT_TRUE(m_client->getGroup(2)->active);
  EXPECT_NEAR(m_client->getGroup(2)->position.x, 7.84f, 0.01f);  // 10 m is 2/255 of the world
}

TEST_F(SpawnReplicationTest, CoordinatesAreClampedToTheWorldAndZeroWithoutOne) {
  struct Case {
    float worldSize;
    Vec3 position;
    uint8_t x, z;
  };
  const Case cases[] = {
      {1000, Vec3(1000, 0, -5), 255, 0},
      {1000, Vec3(1001, 0, 999.9f), 255, 254},
      {0, Vec3(500, 0, 250), 0, 0},
      {-1, Vec3(500, 0, 250), 0, 0},
  };
  groups({3});
  SpawnPointDouble* point = addPoint(3, Vec3());
  for (const Case& c : cases) {
    m_terrain.setSize(c.worldSize);
    point->setPosition(c.position);
    manager().markGroupDirty(3);
    ASSERT_TRUE(server().attach(nullptr));
    const auto& record = server().record(0, 0);
    EXPECT_EQ(record.x, c.x) << c.worldSize << " " << c.position.x;
    EXPECT_EQ(record.z, c.z) << c.worldSize << " " << c.position.z;
  }
}

TEST_F(SpawnReplicationTest, OnlyThirtyTwoGroupsAreReplicatedAndTheRestNamedOnce) {
  for (uint32_t n = 0; n < 34; ++n) {
    manager().selectGroup(n);
    m_client->selectGroup(n);
  }
  tes2::test::LogCapture log;
  ASSERT_TRUE(server().attach(nullptr));
  for (uint32_t n = 0; n < 34; ++n) manager().getGroup(n)->team = 1;
  uint32_t mask = 0;
  server().capture(mask);
  EXPECT_EQ(mask, ~0u);
  BitStream out(256);
  ASSERT_TRUE(server().write(out, nullptr, mask, 2));
  ASSERT_EQ(log.texts().size(), 1u);
  EXPECT_NE(log.texts()[0].find("groups 32 33"), std::string::npos) << log.texts()[0];
  EXPECT_EQ(out.writePosition(), 32u + 32u * 21u);
  BitStream in(256);
  in.loadForReading(out.data(), out.sizeInBytes());
  m_client->networkable()->read(in, 0.0f, false, nullptr);
  EXPECT_EQ(m_client->getGroup(31)->team, 1);
  EXPECT_EQ(m_client->getGroup(32)->team, -1);
  // Each side names the rest once, not at every update.
  EXPECT_EQ(log.texts().size(), 2u);
  update();
  update();
  EXPECT_EQ(log.texts().size(), 2u);
}

TEST_F(SpawnReplicationTest, WriteWithoutRoomWritesNothing) {
  groups({1, 2, 3});
  ASSERT_TRUE(server().attach(nullptr));
  BitStream tiny(8);  // 64 bits: 3 + 3 * 21 do not fit
  tiny.writeUInt(0, 3);
  EXPECT_FALSE(server().write(tiny, nullptr, 0b111u, 2));
  EXPECT_EQ(tiny.writePosition(), 3u);
  EXPECT_FALSE(tiny.hasError());
}

TEST_F(SpawnReplicationTest, TruncatedUpdateChangesNoGroup) {
  groups({1});
  addPoint(1, Vec3(500, 0, 500));
  manager().getGroup(1)->team = 2;
  ASSERT_TRUE(server().attach(nullptr));
  uint32_t mask = 1;
  BitStream out(64);
  ASSERT_TRUE(server().write(out, nullptr, mask, 2));
  BitStream in(64);
  in.loadForReading(out.data(), 1);  // 8 of the 22 bits
  tes2::test::LogCapture log;
  m_client->networkable()->read(in, 0.0f, false, nullptr);
  EXPECT_FALSE(in.hasError());
  EXPECT_EQ(m_client->getGroup(1)->team, -1);
  EXPECT_EQ(m_client->getGroup(1)->position, Vec3());
  EXPECT_EQ(log.texts().size(), 1u);
}

TEST_F(SpawnReplicationTest, ReadHistoryKeepsSixteenSnapshots) {
  groups({1});
  ASSERT_TRUE(server().attach(nullptr));
  SpawnPointManagerNetworkable& client = *m_client->networkable();
  for (int i = 0; i < 20; ++i) update();
  EXPECT_EQ(client.snapshotCount(), 16);
  EXPECT_EQ(client.oldestIndex(), (client.newestIndex() + 1) % 16);
  BitStream out(16);
  out.writeUInt(0, 1);
  BitStream in(16);
  in.loadForReading(out.data(), 1);
  client.read(in, 0.0f, true, nullptr);
  EXPECT_EQ(client.snapshotCount(), 1);
  EXPECT_EQ(client.currentSnapshot(), 0u);
}

}  // namespace
}  // namespace orka::ks::test
