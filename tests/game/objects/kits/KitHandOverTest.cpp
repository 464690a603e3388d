// The soldier's kit hand-over: items filed under their own indexes, kit
// parts bound to bones, the selection after taking a kit, everything but a
// carried flag going back on a drop, and where the dropped kit lies.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geom/ITerrain.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "game/client/GameClient.h"
#include "game/objects/FireArms.h"
#include "game/objects/IItem.h"
#include "game/templates/KitTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/game/objects/kits/KitsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::OFDisabled;

using KitHandOverTest = KitsWorld;

IObject* childNamed(IObject* parent, const std::string& name) {
  for (IObject* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (child->getTemplate()->getName() == name) return child;
  return nullptr;
}

std::vector<std::string> errorsWithout(const tes2::test::LogCapture& log, const std::string& noise) {
  std::vector<std::string> texts;
  for (const std::string& text : log.texts())
    if (text != noise) texts.push_back(text);
  return texts;
}

TEST_F(KitHandOverTest, TakingAKitFilesItemsBindsPartsAndSelectsTwoPreferredThree) {
  KsSoldierImpl* soldier = makeSoldier();
  ASSERT_NE(soldier, nullptr);
  KitPlayer player;
  soldier->setPlayer(&player, false);
  ASSERT_TRUE(soldier->isFirstPerson());
  IObject* kit = makeKit("Assault");
  std::vector<IObject*> contents = childrenOf(kit);
  session.kitTable = {{1 * 256 + 1, "Other"}, {2 * 256 + 4, "ASSAULT"}, {2 * 256 + 5, "assault"}};

  ASSERT_TRUE(soldier->addKit(kit));
  EXPECT_TRUE(childrenOf(kit).empty());
  EXPECT_EQ(soldier->currentKit, kit->getId());
  EXPECT_EQ(soldier->kitType, 4);  // the first entry in key order, ignoring case
  EXPECT_EQ(tes2::queryAs<IItem>(kit, IID_IItem)->getOwnerId(), player.getId());
  EXPECT_TRUE(kit->getFlags() & OFDisabled);
  EXPECT_EQ(kit->getPosition().y, 0.0f);

  const std::pair<int32_t, const char*> filed[] = {{1, "Rifle"}, {2, "Pistol"}, {3, "Grenade"}, {5, "Pack"}};
  for (const auto& [index, name] : filed) {
    IObject* item = soldier->getItem(index);
    ASSERT_NE(item, nullptr) << index;
    EXPECT_EQ(item->getTemplate()->getName(), name);
  }
  // Item 2, then the first of the kit's order, then item 3.
  EXPECT_EQ(selections.selected, (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(soldier->activeItem, 3);

  IObject* helmet = contents[2];
  EXPECT_EQ(helmet->getParent(), static_cast<IObject*>(soldier));
  EXPECT_EQ(soldier->kitPartIds, std::vector<int32_t>{helmet->getId()});
  ASSERT_FALSE(soldier->getBoneChildren().empty());
  EXPECT_EQ(soldier->getBoneChildren().back().object, helmet);
  EXPECT_EQ(soldier->getBoneChildren().back().firstBone, 2);
  // Not drawn in first person.
  EXPECT_TRUE(helmet->getFlags() & OFDisabled);
}

TEST_F(KitHandOverTest, DropPutsEverythingBackAndAnotherSoldierTakesItUnderTheSameIndexes) {
  KsSoldierImpl* first = makeSoldier();
  first->setPosition({3, 20, 4});
  IObject* kit = makeKit("Assault");
  ASSERT_TRUE(first->addKit(kit));
  const size_t bindings = first->getBoneChildren().size();

  ASSERT_TRUE(first->dropKit());
  EXPECT_EQ(childNames(kit), (std::vector<std::string>{"Rifle", "Pistol", "Grenade", "Pack", "Helmet"}));
  for (int32_t id : first->getWeaponIds()) EXPECT_EQ(id, -1);
  EXPECT_TRUE(first->weapons.empty());
  EXPECT_TRUE(first->kitPartIds.empty());
  EXPECT_EQ(first->getBoneChildren().size(), bindings - 1);
  EXPECT_EQ(first->currentKit, -1);
  EXPECT_EQ(first->activeItem, -1);
  EXPECT_FALSE(kit->getFlags() & OFDisabled);
  EXPECT_EQ(tes2::queryAs<IItem>(kit, IID_IItem)->getOwnerId(), -1);
  for (IObject* child : childrenOf(kit)) EXPECT_TRUE(child->getFlags() & OFDisabled);
  // A second drop has nothing to drop.
  EXPECT_FALSE(first->dropKit());

  KsSoldierImpl* second = makeSoldier();
  KitPlayer player;
  second->setPlayer(&player, false);
  selections.selected.clear();
  ASSERT_TRUE(second->addKit(kit));
  const std::pair<int32_t, const char*> filed[] = {{1, "Rifle"}, {2, "Pistol"}, {3, "Grenade"}, {5, "Pack"}};
  for (const auto& [index, name] : filed) {
    ASSERT_NE(second->getItem(index), nullptr) << index;
    EXPECT_EQ(second->getItem(index)->getTemplate()->getName(), name);
  }
  EXPECT_EQ(selections.selected, (std::vector<int32_t>{2, 1, 3}));
  EXPECT_NE(childNamed(second, "Helmet"), nullptr);
}

TEST_F(KitHandOverTest, TakingASecondKitDropsTheFirstOnTheGround) {
  KsSoldierImpl* soldier = makeSoldier();
  soldier->setPosition({0, 12, 0});
  IObject* first = makeKit("Assault");
  IObject* second = makeKit("Assault");
  ASSERT_TRUE(soldier->addKit(first));
  ASSERT_TRUE(soldier->addKit(second));
  EXPECT_EQ(childrenOf(first).size(), 5u);
  EXPECT_TRUE(childrenOf(second).empty());
  EXPECT_EQ(soldier->currentKit, second->getId());
  EXPECT_EQ(soldier->kitPartIds.size(), 1u);
  EXPECT_EQ(first->getPosition().y, tes2::geom::gTerrain ? tes2::geom::gTerrain->getHeight(0, 0) : 12.0f);
}

TEST_F(KitHandOverTest, FlagCarrierKeepsItemSevenAndTheFlagWhenTheKitDrops) {
  run("ObjectTemplate.create Flag TheFlag\n");
  KsSoldierImpl* soldier = makeSoldier();
  IObject* kit = makeKit("Assault");
  ASSERT_TRUE(soldier->addKit(kit));
  IObject* flag = make("TheFlag");
  ASSERT_NE(flag, nullptr);
  ASSERT_TRUE(soldier->addItem(flag, 7));

  ASSERT_TRUE(soldier->dropKit());
  EXPECT_EQ(soldier->getWeaponIds()[7], flag->getId());
  EXPECT_EQ(soldier->weapons, std::vector<IObject*>{flag});
  EXPECT_EQ(childNamed(kit, "TheFlag"), nullptr);
  EXPECT_EQ(childrenOf(kit).size(), 5u);
}

// What goes with a removed soldier is his weapons and the kit he took them
// from, never a carried flag; a client that destroys the soldier (the
// server's word that a body is gone) ends them with him, as the server does:
// out of his hand they are nobody's children, and the server never named
// them to the client, so no event of their own would end them.
TEST_F(KitHandOverTest, ASoldierDestroyedOnAClientTakesTheWeaponsAndKitHeCarriedButNotTheFlag) {
  run("ObjectTemplate.create Flag TheFlag\n");
  KsSoldierImpl* soldier = makeSoldier();
  IObject* kit = makeKit("Assault");
  ASSERT_TRUE(soldier->addKit(kit));
  IObject* flag = make("TheFlag");
  ASSERT_NE(flag, nullptr);
  flag->start();
  ASSERT_TRUE(soldier->addItem(flag, 7));
  std::vector<int32_t> carried;
  for (IObject* weapon : soldier->weapons)
    if (weapon != flag) carried.push_back(weapon->getId());
  ASSERT_EQ(carried.size(), 4u);
  std::vector<int32_t> gear = carried;
  gear.push_back(kit->getId());
  EXPECT_EQ(soldier->gearIds(), gear);

  GameClient* client = new GameClient();
  ASSERT_TRUE(client->destroyObject(soldier));
  client->release();
  EXPECT_TRUE(soldier->isStopped());
  const tes2::world::ObjectMap& all = tes2::world::g_objectManager->getAllObjects();
  for (int32_t id : gear) EXPECT_TRUE(all.count(id) && all.at(id)->isStopped()) << id;
  EXPECT_FALSE(flag->isStopped());
}

TEST_F(KitHandOverTest, KitPartWithAMissingBoneAndUnknownChildrenStayOutOfTheSoldier) {
  run("ObjectTemplate.create KitPart Tail\n"
      "ObjectTemplate.boneName Tail\n"
      "ObjectTemplate.create SimpleObject Rock\n"
      "ObjectTemplate.create Item Junk\n"
      "ObjectTemplate.create Kit Odd\n"
      "ObjectTemplate.addTemplate Rock\n"
      "ObjectTemplate.addTemplate Tail\n"
      "ObjectTemplate.addTemplate Pistol\n"
      "ObjectTemplate.addTemplate Junk\n");
  KsSoldierImpl* soldier = makeSoldier();
  IObject* kit = makeKit("Odd");
  IObject* tail = childNamed(kit, "Tail");
  ASSERT_NE(tail, nullptr);
  keep(tail);

  tes2::test::LogCapture log;
  ASSERT_TRUE(soldier->addKit(kit));
  EXPECT_EQ(errorsWithout(log, "No physicsNodeComp!"),
            (std::vector<std::string>{"Unknown part in kit!", "addKitPart: Tail bone not found: \"Tail\"",
                                      "Unable to add kitPart <Tail> to Soldier!",
                                      "addItem(), wrong index:-1 item:Junk"}));
  EXPECT_EQ(tail->getParent(), nullptr);
  EXPECT_TRUE(soldier->kitPartIds.empty());
  // The stranger and the item without a slot go back into the kit; the pistol is filed.
  EXPECT_EQ(childNames(kit), (std::vector<std::string>{"Rock", "Junk"}));
  EXPECT_NE(soldier->getItem(2), nullptr);
  EXPECT_FALSE(soldier->addKitPartObject(soldier->getItem(2)));
}

TEST_F(KitHandOverTest, AKitWithoutChildrenGivesNoItems) {
  run("ObjectTemplate.create Kit Empty\n");
  KsSoldierImpl* soldier = makeSoldier();
  KitPlayer player;
  soldier->setPlayer(&player, false);
  tes2::test::LogCapture log;
  ASSERT_TRUE(soldier->addKit(makeKit("Empty")));
  EXPECT_TRUE(soldier->weapons.empty());
  EXPECT_TRUE(selections.selected.empty());
  EXPECT_FALSE(soldier->addKit(nullptr));
}

TEST_F(KitHandOverTest, AddKitByNameTakesANewKitAndIgnoresUnknownNames) {
  KsSoldierImpl* soldier = makeSoldier();
  tes2::world::g_objectManager->setActiveObject(soldier);
  run("Object.addKitByName NoSuchKit\n");
  EXPECT_EQ(soldier->currentKit, -1);
  run("Object.addKitByName Assault\n");
  IObject* kit = tes2::world::g_objectManager->getNonCollisionObjectById(soldier->currentKit);
  ASSERT_NE(kit, nullptr);
  keep(kit);
  EXPECT_NE(soldier->getItem(1), nullptr);
  EXPECT_FLOAT_EQ(soldier->getKitPartDamping(), 1.0f);
}

TEST_F(KitHandOverTest, PreferredItemSkipsEmptyWeaponsAndAnEmptyPackSelectsTheDetonator) {
  run("ObjectTemplate.create HandFireArms Smg\nObjectTemplate.itemIndex 1\n"
      "ObjectTemplate.create HandFireArms ExpPack\nObjectTemplate.itemIndex 4\n"
      "ObjectTemplate.create HandFireArms Detonator\nObjectTemplate.itemIndex 11\n"
      "ObjectTemplate.create Kit Sapper\n"
      "ObjectTemplate.addTemplate Smg\n"
      "ObjectTemplate.addTemplate Grenade\n"
      "ObjectTemplate.addTemplate Pistol\n"
      "ObjectTemplate.addTemplate ExpPack\n"
      "ObjectTemplate.addTemplate Detonator\n");
  KsSoldierImpl* soldier = makeSoldier();
  KitPlayer player;
  soldier->setPlayer(&player, false);
  IObject* kit = makeKit("Sapper");
  EXPECT_EQ(find<KitTemplate>("Sapper")->itemIndexes, (std::vector<int32_t>{1, 3, 2, 4, 11}));
  for (const char* name : {"Smg", "ExpPack"}) {
    auto* arms = dynamic_cast<FireArmsImpl*>(childNamed(kit, name));
    ASSERT_NE(arms, nullptr) << name;
    arms->getMagazines().assign(3, 0);
  }

  // The empty gun at the head of the order is passed over for the grenade.
  ASSERT_TRUE(soldier->addKit(kit));
  EXPECT_EQ(selections.selected, (std::vector<int32_t>{2, 3}));

  soldier->enableItem(4);
  soldier->selectPreferredItem();
  EXPECT_EQ(soldier->activeItem, 11);
}

// Terrain at a fixed height, sloping along x.
class SlopedGround final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_ITerrain ? this : nullptr;
  }
  float getHeight(float, float) override { return height; }
  void getNormal(float, float, Vec3& normal) override { normal = Vec3(0.6f, 0.8f, 0.0f); }
  float getHeightAndNormal(float x, float z, Vec3& normal) override {
    getNormal(x, z, normal);
    return getHeight(x, z);
  }
  float height = 0.0f;
};

TEST_F(KitHandOverTest, DroppedKitLiesOnTheNearerSurfaceTiltedToIt) {
  SlopedGround ground;
  tes2::geom::ITerrain* saved = tes2::geom::gTerrain;
  tes2::geom::gTerrain = &ground;
  // A sphere of radius 3 whose top is at height 5, below the soldier.
  IObject* rock = tes2::world::test::makeGriddedObject({0.5f, 2, 0.25f}, 3.0f,
                                                        tes2::world::OFCollision | tes2::world::OFRoot);
  tes2::world::g_objectManager->updateGrid();
  keep(rock);

  struct Case {
    float terrainHeight;
    float expectedHeight;
    Vec3 expectedUp;
  };
  const Case cases[] = {{2.0f, 5.0f, {0, 1, 0}}, {8.0f, 8.0f, {0.6f, 0.8f, 0}}, {-20.0f, 5.0f, {0, 1, 0}}};
  for (const Case& c : cases) {
    ground.height = c.terrainHeight;
    KsSoldierImpl* soldier = makeSoldier();
    Mat4 turned;
    turned.setRow(0, Vec3(0, 0, -1), 0.0f);
    turned.setRow(1, Vec3(0, 1, 0), 0.0f);
    turned.setRow(2, Vec3(1, 0, 0), 0.0f);
    turned.setRow(3, Vec3(0.5f, 10.0f, 0.25f), 1.0f);
    soldier->setTransform(turned);
    IObject* kit = makeKit("Assault");
    ASSERT_TRUE(soldier->addKit(kit));
    ASSERT_TRUE(soldier->dropKit());

    const Mat4 placed = kit->getTransform();
    const Vec3 position = placed.row(3);
    EXPECT_NEAR(position.x, 0.5f, 1e-4f) << c.terrainHeight;
    EXPECT_NEAR(position.z, 0.25f, 1e-4f) << c.terrainHeight;
    EXPECT_NEAR(position.y, c.expectedHeight, 0.1f) << c.terrainHeight;
    const Vec3 up = placed.row(1), side = placed.row(0), forward = placed.row(2);
    EXPECT_NEAR(up.x, c.expectedUp.x, 0.02f) << c.terrainHeight;
    EXPECT_NEAR(up.y, c.expectedUp.y, 0.02f) << c.terrainHeight;
    // An orthonormal frame that keeps the soldier's heading.
    EXPECT_NEAR(tes2::dot(up, side), 0.0f, 1e-4f);
    EXPECT_NEAR(tes2::dot(up, forward), 0.0f, 1e-4f);
    EXPECT_NEAR(tes2::dot(side, forward), 0.0f, 1e-4f);
    EXPECT_NEAR(side.z, -1.0f, 1e-4f);
    EXPECT_GT(forward.x, 0.5f);
  }
  tes2::geom::gTerrain = saved;
}

}  // namespace
}  // namespace orka::ks::test
