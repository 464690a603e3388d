// Item objects: what they take from their template, raising and lowering,
// teams, picking up and dropping through a holder, and the spin of a free item.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/ObjectFlags.h"
#include "engine/world/Player.h"
#include "engine/world/SimpleObject.h"
#include "game/objects/IItemHolder.h"
#include "game/objects/Item.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObject;

// A soldier's item holder as the items see it: it records what it was given.
class HolderImpl : public tes2::world::SimpleObjectImpl, public IItemHolder {
 public:
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IItemHolder) return static_cast<IItemHolder*>(this);
    return SimpleObjectImpl::queryInterface(iid);
  }
  bool addItem(IObject* item, int32_t index) override {
    filed.push_back({item, index});
    return true;
  }
  IObject* removeItemObject(IObject* item) override {
    removed.push_back(item);
    return item;
  }
  bool isAddItemOk(IObject*, int32_t) override { return true; }
  IObject* getItem(int32_t) override { return nullptr; }
  IObject* removeItem(int32_t) override { return nullptr; }
  void setItemHolderKey(int32_t) override {}
  int32_t getItemHolderKey() override { return -1; }

  std::vector<std::pair<IObject*, int32_t>> filed;
  std::vector<IObject*> removed;

 protected:
  explicit HolderImpl(tes2::world::IObjectTemplate* t) : SimpleObjectImpl(t) {}
};
using Holder = tes2::world::ObjectShell<HolderImpl, tes2::world::CLSID_PlayerObject>;

class ItemObjectTest : public ObjectWorld {
 protected:
  static ItemImpl* item(IObject* object) { return static_cast<ItemImpl*>(object); }
};

TEST_F(ItemObjectTest, TakesTypeAndTeamFromItsTemplateAndAnswersTheItemInterface) {
  run("ObjectTemplate.create Item medkit\nObjectTemplate.itemType 4\nObjectTemplate.team 2\n");
  IObject* object = make("medkit");
  ASSERT_NE(object, nullptr);
  auto* part = tes2::queryAs<IItem>(object, IID_IItem);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getItemType(), 4);
  EXPECT_EQ(part->getOwnerId(), -1);
  EXPECT_EQ(part->getItemIndex(), -1);
  EXPECT_TRUE(part->isSelectable());
  EXPECT_EQ(item(object)->getTeam(), 2);
  EXPECT_TRUE(item(object)->isActive());
  EXPECT_EQ(object->queryInterface(tes2::world::IID_IObject), object);
  EXPECT_NE(object->queryInterface(923378943), nullptr);
  EXPECT_EQ(object->queryInterface(50334), nullptr);

  // Raising a raised item changes nothing; lowering disables it.
  EXPECT_FALSE(part->activate());
  EXPECT_FALSE(object->getFlags() & tes2::world::OFDisabled);
  part->deactivate();
  EXPECT_FALSE(item(object)->isActive());
  EXPECT_TRUE(object->getFlags() & tes2::world::OFDisabled);
  object->setUpdateGroup(3);
  EXPECT_TRUE(part->activate());
  EXPECT_FALSE(object->getFlags() & tes2::world::OFDisabled);
  EXPECT_EQ(object->getUpdateGroup(), 0);
}

TEST_F(ItemObjectTest, TeamChangesOnlyWhereTheTemplateAllowsIt) {
  run("ObjectTemplate.create Item fixed\nObjectTemplate.team 1\n"
      "ObjectTemplate.create Item turncoat\nObjectTemplate.team 1\nObjectTemplate.teamChange 1\n");
  IObject* fixed = make("fixed");
  IObject* turncoat = make("turncoat");
  ASSERT_TRUE(fixed && turncoat);
  item(fixed)->setTeam(2);
  item(turncoat)->setTeam(2);
  EXPECT_EQ(item(fixed)->getTeam(), 1);
  EXPECT_EQ(item(turncoat)->getTeam(), 2);
}

TEST_F(ItemObjectTest, PickUpAndDropGoThroughTheHoldersItemHolder) {
  run("ObjectTemplate.create Item flag\nObjectTemplate.create SimpleObject body\n");
  IObject* object = make("flag");
  ASSERT_NE(object, nullptr);
  auto* holder = new Holder(find("body"));
  auto* player = new tes2::world::Player();
  player->setId(7);
  auto* part = tes2::queryAs<IItem>(object, IID_IItem);

  part->pickUp(player, holder);
  EXPECT_EQ(part->getOwnerId(), 7);
  ASSERT_EQ(holder->filed.size(), 1u);
  EXPECT_EQ(holder->filed[0].first, object);
  EXPECT_EQ(holder->filed[0].second, -1);  // the template's unset index
  part->drop(player, holder);
  EXPECT_EQ(part->getOwnerId(), -1);
  ASSERT_EQ(holder->removed.size(), 1u);
  EXPECT_EQ(holder->removed[0], object);

  // A holder without an item holder files nothing, but the owner is taken.
  IObject* plain = make("body");
  part->pickUp(player, plain);
  EXPECT_EQ(part->getOwnerId(), 7);
  part->drop(player, nullptr);
  EXPECT_EQ(part->getOwnerId(), -1);
  player->release();
  holder->destroy();
}

TEST_F(ItemObjectTest, FreeItemsTurnAboutTheirUpAxisAndCarriedOnesDoNot) {
  run("ObjectTemplate.create Item still\nObjectTemplate.yawSpeed 0\n"
      "ObjectTemplate.create Item spinning\nObjectTemplate.yawSpeed 90\n"
      "ObjectTemplate.create Bundle soldier\n");
  IObject* still = make("still");
  IObject* spinning = make("spinning");
  ASSERT_TRUE(still && spinning);
  EXPECT_FALSE(still->getFlags() & tes2::world::OFHasUpdate);
  EXPECT_TRUE(spinning->getFlags() & tes2::world::OFHasUpdate);

  spinning->setPosition(Vec3(5, 1, 2));
  spinning->update(1.0f / 30, 0x4);  // a repeated prediction step turns nothing
  EXPECT_NEAR(spinning->getTransform().at(0, 0), 1.0f, 1e-5f);
  spinning->update(1.0f / 30, 0);
  const Mat4& m = spinning->getTransform();
  // A quarter turn about y: the right axis lies along z either way round, the up axis stays.
  EXPECT_NEAR(m.at(0, 0), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(m.at(0, 2)), 1.0f, 1e-5f);
  EXPECT_NEAR(m.at(1, 1), 1.0f, 1e-5f);
  EXPECT_EQ(spinning->getPosition(), Vec3(5, 1, 2));

  IObject* soldier = make("soldier");
  ASSERT_NE(soldier, nullptr);
  soldier->addChild(spinning);
  const Mat4 carried = spinning->getRelativeTransform();
  spinning->update(1.0f / 30, 0);
  EXPECT_EQ(spinning->getRelativeTransform(), carried);
  soldier->removeChild(spinning);
}

TEST_F(ItemObjectTest, NetworkableOfTheItemKindOnlyWhenItsInfoExists) {
  static std::vector<std::pair<tes2::ClassId, std::string>> asked;
  asked.clear();
  auto* previous = tes2::world::g_makeObjectNetworkable.get();
  // The networkable module's answer when no info has the name.
  tes2::world::g_makeObjectNetworkable = [](IObject*, tes2::ClassId id, const std::string& info) -> tes2::IBase* {
    asked.push_back({id, info});
    return nullptr;
  };
  run("ObjectTemplate.create Item local\n"
      "ObjectTemplate.create Item networked\nObjectTemplate.setNetworkableInfo noSuchInfo\n");
  IObject* local = make("local");
  IObject* networked = make("networked");
  ASSERT_TRUE(local && networked);
  item(local)->createNetworkable();
  item(networked)->createNetworkable();
  tes2::world::g_makeObjectNetworkable = previous;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, CLSID_ItemNetworkable);
  EXPECT_EQ(asked[0].second, "noSuchInfo");
  EXPECT_EQ(networked->getComponent(tes2::world::CINetworkable, tes2::world::CINetworkable), nullptr);
}

}  // namespace
}  // namespace orka::ks::test
