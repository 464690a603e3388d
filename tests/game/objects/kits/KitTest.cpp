// Kit objects: the item order their first kit gives the template, the index
// check, pick-up by soldiers only, the time to live of a kit on the ground
// and the template's per-side texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/IItem.h"
#include "game/objects/Kit.h"
#include "game/templates/ItemTemplate.h"
#include "game/templates/KitTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/kits/KitsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::IObject;
using tes2::world::OFDisabled;

using KitTest = KitsWorld;

std::vector<std::string> errorsWithout(const tes2::test::LogCapture& log, const std::string& noise) {
  std::vector<std::string> texts;
  for (const std::string& text : log.texts())
    if (text != noise) texts.push_back(text);
  return texts;
}

TEST_F(KitTest, FirstKitGivesTheTemplateItsItemOrderAndDisablesTheContents) {
  auto* t = find<KitTemplate>("Assault");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->itemIndexes.empty());

  IObject* first = makeKit("Assault");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->queryInterface(IID_Kit), nullptr);
  EXPECT_EQ(t->itemIndexes, (std::vector<int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(childNames(first), (std::vector<std::string>{"Rifle", "Pistol", "Helmet", "Grenade", "Pack"}));
  for (IObject* child : childrenOf(first)) EXPECT_TRUE(child->getFlags() & OFDisabled);

  // A later kit keeps the order, even when an item's index changed since.
  find<ItemTemplate>("Rifle")->setItemIndex(9);
  makeKit("Assault");
  EXPECT_EQ(t->itemIndexes, (std::vector<int32_t>{1, 2, 3, 5}));
}

TEST_F(KitTest, IndexConflictIsLoggedForEachItemAndEmptyKitsAreReported) {
  run("ObjectTemplate.create Kit Doubled\n"
      "ObjectTemplate.addTemplate Grenade\n"
      "ObjectTemplate.addTemplate Rifle\n"
      "ObjectTemplate.addTemplate Grenade\n"
      "ObjectTemplate.create Kit Empty\n");
  tes2::test::LogCapture log;
  IObject* kit = makeKit("Doubled");
  ASSERT_NE(kit, nullptr);
  const std::string conflict =
      "Doubled Kit error, index conflic. Two or more weapons use the same item index:3 checked KitPart:Grenade";
  EXPECT_EQ(errorsWithout(log, "No physicsNodeComp!"), (std::vector<std::string>{conflict, conflict}));
  // Both stay in the kit.
  EXPECT_EQ(childrenOf(kit).size(), 3u);
  EXPECT_EQ(find<KitTemplate>("Doubled")->itemIndexes, (std::vector<int32_t>{3, 1, 3}));

  log.clear();
  makeKit("Empty");
  EXPECT_EQ(errorsWithout(log, "No physicsNodeComp!"), std::vector<std::string>{"No objects in Kit!"});
}

TEST_F(KitTest, OnlyASoldierPicksUpAKit) {
  IObject* kit = makeKit("Assault");
  IObject* crate = make("Rifle");
  auto* item = tes2::queryAs<IItem>(kit, IID_IItem);
  ASSERT_NE(item, nullptr);
  item->pickUp(nullptr, crate);
  EXPECT_EQ(childrenOf(kit).size(), 5u);

  KsSoldierImpl* soldier = makeSoldier();
  item->pickUp(nullptr, soldier);
  EXPECT_EQ(soldier->currentKit, kit->getId());
  EXPECT_TRUE(childrenOf(kit).empty());
}

TEST_F(KitTest, DroppedKitIsDestroyedAfterItsTimeToLiveUnlessTakenFirst) {
  tes2::world::g_game = &server;
  KsSoldierImpl* soldier = makeSoldier();
  soldier->setPosition({0, 20, 0});
  IObject* lying = makeKit("Assault");
  IObject* taken = makeKit("Assault");
  ASSERT_TRUE(soldier->addKit(lying));
  ASSERT_TRUE(soldier->dropKit());
  ASSERT_TRUE(soldier->addKit(taken));
  ASSERT_TRUE(soldier->dropKit());
  // Another soldier takes the second kit before its time is up.
  KsSoldierImpl* other = makeSoldier();
  tes2::queryAs<IItem>(taken, IID_IItem)->pickUp(nullptr, other);

  tes2::world::g_objectManager->updateTick(29.9f, 0, 0);
  EXPECT_TRUE(session.destroyed.empty());
  tes2::world::g_objectManager->updateTick(0.2f, 0, 0);
  EXPECT_EQ(session.destroyed, std::vector<IObject*>{lying});
}

TEST_F(KitTest, KitsOnAClientHaveNoTimeToLive) {
  KsSoldierImpl* soldier = makeSoldier();
  IObject* kit = makeKit("Assault");
  ASSERT_TRUE(soldier->addKit(kit));
  ASSERT_TRUE(soldier->dropKit());
  tes2::world::g_objectManager->updateTick(60.0f, 0, 0);
  EXPECT_TRUE(session.destroyed.empty());
  // The message itself does nothing off the server either.
  kit->handleEvent(21, 0);
  EXPECT_TRUE(session.destroyed.empty());
}

TEST_F(KitTest, ActivationIsRefusedWhileActive) {
  IObject* kit = makeKit("Assault");
  auto* item = tes2::queryAs<IItem>(kit, IID_IItem);
  EXPECT_FALSE(item->activate());
  item->deactivate();
  EXPECT_TRUE(kit->getFlags() & OFDisabled);
  EXPECT_TRUE(item->activate());
  EXPECT_FALSE(kit->getFlags() & OFDisabled);
}

}  // namespace
}  // namespace orka::ks::test
