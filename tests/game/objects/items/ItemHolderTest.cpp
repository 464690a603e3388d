// The soldier's item holder: filing items by index, selecting and putting
// them away, the routing of selection and weapon events, and the weapon list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/IItemHolder.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/items/ItemsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::IObject;
using tes2::world::IPlayerControlObject;

using ItemHolderTest = ItemsWorld;

// The holder's own messages: the item doubles carry no physics node, which
// moving them between parents reports.
std::vector<std::string> holderMessages(const tes2::test::LogCapture& log) {
  std::vector<std::string> texts;
  for (const std::string& text : log.texts())
    if (text != "No physicsNodeComp!") texts.push_back(text);
  return texts;
}

TEST_F(ItemHolderTest, SoldierAnswersTheItemHolderAndFilesEveryValidIndex) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  auto* holder = tes2::queryAs<IItemHolder>(static_cast<IObject*>(soldier), IID_IItemHolder);
  ASSERT_EQ(holder, static_cast<IItemHolder*>(soldier));
  holder->setItemHolderKey(5);
  EXPECT_EQ(holder->getItemHolderKey(), 5);

  tes2::test::LogCapture log;
  for (int32_t index = 1; index <= 11; ++index) {
    EventItemImpl* item = makeItem(0);
    EXPECT_TRUE(holder->isAddItemOk(item, index)) << index;
    EXPECT_TRUE(holder->addItem(item, index)) << index;
    EXPECT_EQ(holder->getItem(index), static_cast<IObject*>(item)) << index;
    EXPECT_FALSE(holder->isAddItemOk(makeItem(0), index)) << "taken " << index;
    // Filed items wait in the pocket, disabled.
    EXPECT_FALSE(item->active);
    EXPECT_TRUE(item->getFlags() & tes2::world::OFDisabled);
  }
  EXPECT_EQ(soldier->controlObject()->getWeaponCount(), 11);
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(ItemHolderTest, OutOfRangeIndexesFallBackToTheItemsOwnIndex) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  struct Case {
    int32_t index;
    int32_t ownIndex;
    int32_t filedAt;  // -1: refused
  };
  const Case cases[] = {{0, 0, -1}, {12, 0, -1}, {-1, 0, -1}, {-1, 3, 3}, {0, 6, 6}, {12, 12, -1}, {99, 11, 11}};
  for (const Case& c : cases) {
    EventItemImpl* item = makeItem(c.ownIndex);
    const std::vector<int32_t> idsBefore = soldier->getWeaponIds();
    const size_t weaponsBefore = soldier->weapons.size();
    tes2::test::LogCapture log;
    const bool filed = soldier->addItem(item, c.index);
    EXPECT_EQ(filed, c.filedAt != -1) << c.index << "/" << c.ownIndex;
    if (c.filedAt == -1) {
      EXPECT_EQ(log.texts(),
                std::vector<std::string>{"addItem(), wrong index:" + std::to_string(c.index) + " item:"});
      EXPECT_EQ(soldier->getWeaponIds(), idsBefore);
      EXPECT_EQ(soldier->weapons.size(), weaponsBefore);
      log.clear();
      EXPECT_FALSE(soldier->isAddItemOk(item, c.index));
      EXPECT_EQ(log.texts(),
                std::vector<std::string>{"isAddItemOk(), wrong index:" + std::to_string(c.index) + " item:"});
    } else {
      EXPECT_EQ(soldier->getItem(c.filedAt), static_cast<IObject*>(item));
      EXPECT_TRUE(log.texts().empty());
    }
  }
  // Null and objects that are no items are never filed.
  tes2::test::LogCapture log;
  EXPECT_FALSE(soldier->addItem(nullptr, 1));
  EXPECT_FALSE(soldier->isAddItemOk(nullptr, 1));
  EXPECT_TRUE(log.texts().empty());
  run("ObjectTemplate.create SimpleObject rock\n");
  EXPECT_FALSE(soldier->addItem(make("rock"), 1));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"addItem(), not an item: rock"});
}

TEST_F(ItemHolderTest, RemovedItemsLeaveTheirSlotButStayInTheWeaponList) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  EventItemImpl* rifle = makeItem(2);
  EventItemImpl* pistol = makeItem(3);
  ASSERT_TRUE(soldier->addItem(rifle, -1));
  ASSERT_TRUE(soldier->addItem(pistol, -1));
  soldier->setActiveItem(2);
  ASSERT_EQ(rifle->getParent(), static_cast<IObject*>(soldier));

  tes2::test::LogCapture log;
  EXPECT_EQ(soldier->removeItem(2), static_cast<IObject*>(rifle));
  EXPECT_EQ(rifle->getParent(), nullptr);
  EXPECT_FALSE(rifle->active);
  EXPECT_EQ(soldier->getItem(2), nullptr);
  EXPECT_EQ(soldier->getWeaponFromId(rifle->getId()), static_cast<IObject*>(rifle));
  EXPECT_EQ(soldier->controlObject()->getWeaponCount(), 2);
  EXPECT_EQ(soldier->removeItem(2), nullptr);
  EXPECT_TRUE(holderMessages(log).empty());

  EXPECT_EQ(soldier->removeItemObject(pistol), static_cast<IObject*>(pistol));
  EXPECT_EQ(soldier->removeItemObject(pistol), nullptr);
  EXPECT_EQ(soldier->removeItem(0), nullptr);
  EXPECT_EQ(soldier->removeItem(12), nullptr);
  EXPECT_EQ(soldier->getWeaponFromId(-5), nullptr);
  EXPECT_EQ(holderMessages(log), (std::vector<std::string>{"removeItem() wrong index:0", "removeItem() wrong index:12",
                                                   "getWeaponFromId not found:-5"}));
}

TEST_F(ItemHolderTest, GetWeaponOutsideTheListLogsAndGivesNull) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  ASSERT_TRUE(soldier->addItem(makeItem(1), -1));
  IPlayerControlObject* control = soldier->controlObject();
  tes2::test::LogCapture log;
  EXPECT_EQ(control->getWeapon(-1), nullptr);
  EXPECT_EQ(control->getWeapon(1), nullptr);
  EXPECT_NE(control->getWeapon(0), nullptr);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"getWeapon out of range, -1 size:1",
                                                   "getWeapon out of range, 1 size:1"}));
}

TEST_F(ItemHolderTest, SelectingRaisesTheNewItemAndPutsTheOldOneAway) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  EventItemImpl* knife = makeItem(1);
  EventItemImpl* rifle = makeItem(2);
  soldier->addItem(knife, -1);
  soldier->addItem(rifle, -1);

  soldier->handleEvent(9, 0);  // item 1
  EXPECT_EQ(soldier->activeItem, 1);
  EXPECT_TRUE(knife->active);
  EXPECT_EQ(knife->getParent(), static_cast<IObject*>(soldier));
  EXPECT_FALSE(knife->getFlags() & tes2::world::OFDisabled);

  soldier->handleEvent(10, 0);  // item 2
  EXPECT_EQ(soldier->activeItem, 2);
  EXPECT_FALSE(knife->active);
  EXPECT_EQ(knife->getParent(), nullptr);
  EXPECT_EQ(rifle->getParent(), static_cast<IObject*>(soldier));

  // An empty slot, or the active one again, changes nothing and logs nothing.
  tes2::test::LogCapture log;
  soldier->enableItem(5);
  soldier->enableItem(2);
  EXPECT_EQ(soldier->activeItem, 2);
  EXPECT_TRUE(holderMessages(log).empty());
  soldier->enableItem(12);
  soldier->disableItem(0);
  EXPECT_EQ(holderMessages(log), (std::vector<std::string>{"enableItem(), wrong index:12", "disableItem(), wrong index:0"}));

  // Where the choice is made already, an index out of range empties the hands.
  soldier->setActiveItem(-1);
  EXPECT_EQ(soldier->activeItem, -1);
  EXPECT_FALSE(rifle->active);
  EXPECT_EQ(rifle->getParent(), nullptr);
}

TEST_F(ItemHolderTest, ItemFourWithAnotherItemInHandsAndNoPackSelectsTheDetonatorSlot) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  EventItemImpl* detonator = makeItem(11);
  soldier->addItem(detonator, -1);

  // Nothing in the hands: nothing is selected.
  soldier->handleEvent(12, 0);
  EXPECT_EQ(soldier->activeItem, -1);

  soldier->addItem(makeItem(1), -1);
  soldier->enableItem(1);
  soldier->handleEvent(12, 0);
  EXPECT_EQ(soldier->activeItem, 11);
  EXPECT_TRUE(detonator->active);
}

TEST_F(ItemHolderTest, DuringRecoilEventsCannotSelectButStillFire) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  EventItemImpl* rifle = makeItem(2);
  soldier->addItem(rifle, -1);
  soldier->addItem(makeItem(3), -1);
  soldier->enableItem(2);
  soldier->recoilSteps = 4;
  EXPECT_FALSE(soldier->canChangeItem());

  soldier->handleEvent(11, 0);  // item 3
  EXPECT_EQ(soldier->activeItem, 2);
  for (int32_t event : {6, 7, 8}) soldier->handleEvent(event, 0);
  EXPECT_EQ(rifle->events, (std::vector<int32_t>{6, 7, 8}));

  soldier->recoilSteps = 0;
  EXPECT_TRUE(soldier->canChangeItem());
  soldier->handleEvent(11, 0);
  EXPECT_EQ(soldier->activeItem, 3);
}

TEST_F(ItemHolderTest, WeaponEventsSkipAPutAwayItemAndADeadSoldier) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  EventItemImpl* rifle = makeItem(2);
  soldier->addItem(rifle, -1);
  soldier->enableItem(2);
  soldier->medicalProgress = 0.5f;
  soldier->handleEvent(6, 0);
  EXPECT_EQ(rifle->events, std::vector<int32_t>{6});
  EXPECT_FLOAT_EQ(soldier->medicalProgress, -1.0f);

  rifle->setFlags(tes2::world::OFDisabled, 0);
  soldier->handleEvent(6, 0);
  rifle->setFlags(0, tes2::world::OFDisabled);
  soldier->dead = true;
  soldier->handleEvent(6, 0);
  EXPECT_EQ(rifle->events, std::vector<int32_t>{6});
  soldier->dead = false;

  // Event 21 forgets the vehicle left; other events pass to the parts.
  soldier->vehicleLeft = soldier;
  soldier->handleEvent(21, 0);
  EXPECT_EQ(soldier->vehicleLeft, nullptr);
  soldier->handleEvent(3, 0);
  EXPECT_EQ(rifle->events, (std::vector<int32_t>{6, 3}));
}

TEST_F(ItemHolderTest, InputObjectsAreKeptOnceEach) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  IPlayerControlObject* control = soldier->controlObject();
  IObject* a = makeItem(1);
  IObject* b = makeItem(2);
  control->addInputObject(a);
  control->addInputObject(b);
  control->addInputObject(a);
  EXPECT_EQ(soldier->inputObjects, (std::vector<IObject*>{a, b}));
  control->removeInputObject(a);
  control->removeInputObject(a);
  EXPECT_EQ(soldier->inputObjects, std::vector<IObject*>{b});
}

}  // namespace
}  // namespace orka::ks::test
