// The kit and item networkables: the kit's narrow words and their limits,
// the item's whole words, and what a read applies to the client's object.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "engine/net/NetworkableModule.h"
#include "game/net/ItemNetworkable.h"
#include "game/objects/Item.h"
#include "game/objects/Kit.h"
#include "tests/game/net/GameNetWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::world::IObject;

class ItemNetworkableTest : public GameNetWorld {
 protected:
  void SetUp() override {
    GameNetWorld::SetUp();
    run("ObjectTemplate.create Kit kit\nObjectTemplate.teamChange 1\n"
        "ObjectTemplate.create Item item\nObjectTemplate.teamChange 1\n");
  }
  static ItemImpl* item(IObject* object) { return dynamic_cast<ItemImpl*>(object); }
};

TEST_F(ItemNetworkableTest, TheGameKindsGetTheirFactories) {
  tes2::net::NetworkableModule module;
  std::vector<tes2::ClassEntry> list;
  module.getClassList(list);
  for (tes2::ClassId id : {tes2::ClassId{39003}, tes2::ClassId{39005}, tes2::ClassId{39006}, tes2::ClassId{39008}}) {
    auto entry = std::find_if(list.begin(), list.end(), [id](const tes2::ClassEntry& e) { return e.classId == id; });
    ASSERT_NE(entry, list.end()) << id;
    tes2::IBase* made = entry->factory(tes2::net::CINetworkable, nullptr);
    ASSERT_NE(made, nullptr) << id;
    made->release();
  }
  EXPECT_FALSE(tes2::net::setNetworkableFactory(39999, nullptr));
}

// The kit's owner goes as owner + 1 in 9 bits, its team as team + 1 in 4.
TEST_F(ItemNetworkableTest, KitWordsGoNarrowWithinTheirRanges) {
  struct Case {
    int32_t owner, team;
    uint32_t mask;
    bool written;
    uint32_t bits, field;  // mask bits, then the field
  };
  const Case cases[] = {
      {-1, 0, 0x2, true, 13, 0},    {255, 0, 0x2, true, 13, 256}, {256, 0, 0x2, false, 0, 0},
      {-2, 0, 0x2, false, 0, 0},    {0, -1, 0x8, true, 8, 0},     {0, 7, 0x8, true, 8, 8},
      {0, 8, 0x8, false, 0, 0},
  };
  IObject* server = make("kit");
  ASSERT_NE(server, nullptr);
  auto* net = attachNew<KitNetworkable>(server);
  for (const Case& c : cases) {
    item(server)->setOwnerId(c.owner);
    item(server)->setTeam(c.team);
    uint32_t ignored = 0;
    net->capture(ignored);
    Update u = writeOnly(*net, c.mask);
    EXPECT_EQ(u.written, c.written) << c.owner << " " << c.team;
    if (!c.written) continue;
    EXPECT_EQ(u.bits, c.bits);
    EXPECT_EQ(bitsAt(u, 0, 4), c.mask);
    EXPECT_EQ(bitsAt(u, 4, c.bits - 4), c.field);
  }

  // -1 comes back as -1 on both words.
  item(server)->setOwnerId(-1);
  item(server)->setTeam(-1);
  IObject* client = make("kit");
  auto* copy = attachNew<KitNetworkable>(client);
  item(client)->setOwnerId(9);
  item(client)->setTeam(2);
  deliver(captureAndWrite(*net, 0xF), *copy);
  EXPECT_EQ(item(client)->getOwnerId(), -1);
  EXPECT_EQ(item(client)->getTeam(), -1);
}

TEST_F(ItemNetworkableTest, ItemReadAppliesWhatTheMaskCarriesAndKeepsTheRotation) {
  IObject* server = make("item");
  IObject* client = make("item");
  ASSERT_TRUE(server && client);
  auto* net = attachNew<ItemNetworkable>(server);
  auto* copy = attachNew<ItemNetworkable>(client);
  tes2::Mat4 turned;
  turned.setIdentity();
  turned.setRow(0, {0.0f, 0.0f, -1.0f}, 0.0f);
  turned.setRow(2, {1.0f, 0.0f, 0.0f}, 0.0f);
  client->setTransform(turned);

  server->setPosition({1.5f, -2.0f, 300.25f});
  item(server)->setOwnerId(70000);
  item(server)->setItemType(-5);
  item(server)->deactivate();
  item(server)->setTeam(3);
  Update u = captureAndWrite(*net);
  ASSERT_TRUE(u.written);
  EXPECT_EQ(bitsAt(u, 0, 5), 0x1Fu);
  EXPECT_EQ(u.bits, 5u + 96 + 32 + 32 + 1 + 32);
  deliver(u, *copy, 10.0f);
  EXPECT_EQ(client->getPosition(), Vec3(1.5f, -2.0f, 300.25f));
  EXPECT_EQ(client->getTransform().row(0), Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(item(client)->getOwnerId(), 70000);
  EXPECT_EQ(item(client)->getItemType(), -5);
  EXPECT_FALSE(item(client)->isActive());
  EXPECT_EQ(item(client)->getTeam(), 3);

  // An empty mask applies nothing but still appends a snapshot.
  item(client)->setOwnerId(1);
  deliver(writeOnly(*net, 0), *copy, 20.0f);
  EXPECT_EQ(copy->snapshotCount(), 2);
  EXPECT_FLOAT_EQ(copy->newest().time, 20.0f);
  EXPECT_EQ(item(client)->getOwnerId(), 1);
}

TEST_F(ItemNetworkableTest, ATruncatedReadIsLoggedAndAppliesNothing) {
  IObject* server = make("item");
  IObject* client = make("item");
  auto* net = attachNew<ItemNetworkable>(server);
  auto* copy = attachNew<ItemNetworkable>(client);
  item(server)->setOwnerId(4);
  Update u = captureAndWrite(*net, 0x2);
  u.bytes.resize(2);  // 16 of the 37 bits
  tes2::test::LogCapture log;
  deliver(u, *copy);
  EXPECT_TRUE(logged(log, "error reading data"));
  EXPECT_EQ(item(client)->getOwnerId(), -1);
}

}  // namespace
}  // namespace orka::ks::test
