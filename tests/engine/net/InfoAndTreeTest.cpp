// Networkable infos and their manager, and the object tree operations.
#include <gtest/gtest.h>

#include "ReplicationFixture.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/StringHashTable.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/NetworkableModule.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/BitStream.h"
#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/SimpleObject.h"
#include "engine/core/ClassManager.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "tests/common/MemoryFileManager.h"

namespace orka::tes2::net::test {
namespace {

class InfoManagerTest : public ReplicationTest {
 protected:
  void SetUp() override {
    ReplicationTest::SetUp();
    ASSERT_TRUE(startNetworkableModule());
    manager = new NetworkableInfoManager();
    io::g_networkableInfoManager = manager;
  }
  void TearDown() override {
    io::g_networkableInfoManager = nullptr;
    manager->release();
    ReplicationTest::TearDown();
  }
  NetworkableInfoManager* manager = nullptr;
};

TEST_F(InfoManagerTest, NamesAreExactAndIdsNeverReused) {
  NetworkableInfo* tank = manager->createInfo("Tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(manager->createInfo("Tank"), nullptr);
  EXPECT_EQ(manager->getActiveInfo(), nullptr);
  NetworkableInfo* lower = manager->createInfo("tank");
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(manager->getActiveInfo(), lower);
  EXPECT_EQ(manager->findByName("Tank"), tank);

  NetworkableInfo* third = manager->createInfo("Jeep");
  EXPECT_EQ(third->getId(), 2);
  tank->setPredictionMode(PMCubic);
  manager->deleteInfo(1);
  EXPECT_EQ(manager->findByName("tank"), nullptr);
  EXPECT_EQ(manager->findById(1), nullptr);
  EXPECT_EQ(manager->createInfo("Boat")->getId(), 3);
  manager->deleteInfo(std::string("Tank"));
  EXPECT_EQ(manager->findByName("Tank"), nullptr);
  EXPECT_EQ(tank->getPredictionMode(), PMCubic) << "a deleted info stays valid for its networkable";
  EXPECT_EQ(tank->getIntValue(), -1);
}

TEST_F(InfoManagerTest, UsedInfosInIdOrder) {
  manager->createInfo("a");
  manager->createInfo("b");
  manager->createInfo("c");
  manager->findByName("c");
  manager->findById(0);
  manager->createInfo("d");
  const std::vector<NetworkableInfo*>& used = manager->getUsedInfos();
  ASSERT_EQ(used.size(), 2u);
  EXPECT_EQ(used[0]->getName(), "a");
  EXPECT_EQ(used[1]->getName(), "c");
}

TEST_F(InfoManagerTest, DefinitionFileIsTheRunningScript) {
  orka::test::MemoryFileManager files;
  files.add("objects/net.con", "NetworkableInfo.createNewInfo Boat\nNetworkableInfo.setBasePriority 300\n");
  std::string output;
  ASSERT_TRUE(io::getMainConsole()->run("objects/net.con", {}, output));
  NetworkableInfo* boat = manager->findByName("Boat");
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->getBasePriority(), 255.0f);
  EXPECT_EQ(manager->getDefinitionFile("Boat"), "objects/net.con");
  manager->createInfo("Prompt");
  EXPECT_EQ(manager->getDefinitionFile("Prompt"), "");
  EXPECT_EQ(manager->getDefinitionFile("missing"), "");
}

// What a template-made object gets: a networkable of the class attached to
// it, with the named info and its base priority, or nothing.
TEST_F(InfoManagerTest, ObjectNetworkableTakesItsInfo) {
  IModule* module = createNetworkableModule();
  g_classManager->registerModule(module);
  module->release();
  EXPECT_EQ(world::g_makeObjectNetworkable, &makeObjectNetworkable);
  manager->createInfo("Jeep")->setBasePriority(3.0f);
  auto* object = new TestObject();
  IBase* made = makeObjectNetworkable(object, CLSID_SimpleObjectNetworkable, "Jeep");
  ASSERT_NE(made, nullptr);
  auto* networkable = static_cast<Networkable*>(made);
  EXPECT_EQ(networkable->getInfo(), manager->findByName("Jeep"));
  EXPECT_EQ(networkable->getBasePriority(), 3.0f);
  EXPECT_EQ(networkable->getObject(), object);
  EXPECT_TRUE(manager->findByName("Jeep")->isUsed());
  made->release();
  EXPECT_EQ(makeObjectNetworkable(object, CLSID_SimpleObjectNetworkable, "Missing"), nullptr);
  IBase* place = makeObjectNetworkable(object, CLSID_PlayerControlObjectNetworkable, "Jeep");
  ASSERT_NE(place, nullptr);
  BitStream stream(8);
  EXPECT_TRUE(static_cast<Networkable*>(place)->write(stream, nullptr, ~0u, 2));
  EXPECT_EQ(stream.writePosition(), 0u) << "the control object's part writes nothing";
  place->release();
  object->release();
}

TEST(StringHashTable, CaseSharesABucketButNotAKey) {
  StringHashTable<int> table(3011);
  int a = 1, b = 2;
  EXPECT_TRUE(table.insert("Tank", &a));
  EXPECT_FALSE(table.insert("Tank", &b));
  EXPECT_TRUE(table.insert("TANK", &b));
  EXPECT_EQ(table.bucketOf("Tank"), table.bucketOf("tank"));
  EXPECT_TRUE(table.contains(table.bucketOf("Tank"), "TANK"));
  EXPECT_FALSE(table.contains("tank"));
  EXPECT_EQ(*table.find("TANK"), 2);
  EXPECT_TRUE(table.remove("Tank"));
  EXPECT_EQ(table.find("Tank"), nullptr);
  EXPECT_EQ(*table.find("TANK"), 2);
}

// An object that records its updates, with a chosen template class; a
// control object when given a place number, seating an occupant.
class TreeObject : public world::PlayerObject {
 public:
  TreeObject(world::IObjectTemplate* t, int32_t pcoId, std::vector<std::string>& log, std::string name)
      : world::PlayerObject(t), m_place(this), m_isPlace(pcoId >= 0), m_log(log), m_name(std::move(name)) {
    setFlags(world::OFHasUpdate | world::OFCollision, 0);
  }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == world::IID_IPlayerControlObject && m_isPlace) return &m_place;
    return world::PlayerObject::queryInterface(iid);
  }
  void update(float, uint32_t) override { m_log.push_back(m_name); }
  void seat(world::IObject* occupant) { m_place.occupant = occupant; }

 private:
  struct Place final : world::PlayerControlObjectPart {
    explicit Place(IBase* owner) : PlayerControlObjectPart(owner) {}
    world::IObject* getOccupant() override { return occupant; }
    world::IObject* occupant = nullptr;
  };
  Place m_place;
  bool m_isPlace;
  std::vector<std::string>& m_log;
  std::string m_name;
};

class RecordingPhysics final : public IObjectTreePhysics {
 public:
  void collide(float, world::IObject* object) override { collided.push_back(object); }
  void setGroupFlag(world::IPhysicsNode*, bool on) override { flags.push_back(on); }
  std::vector<world::IObject*> collided;
  std::vector<bool> flags;
};

// A tank whose hull carries a track, and whose gun is a control object
// holding a soldier.
class ObjectTreeTest : public ReplicationTest {
 protected:
  void SetUp() override {
    ReplicationTest::SetUp();
    tank = make(&m_plain, -1, "tank");
    hull = make(&m_plain, -1, "hull");
    track = make(&m_plain, -1, "track");
    gun = make(&m_pcoTemplate, 1, "gun");
    soldier = make(&m_soldierTemplate, -1, "soldier");
    attachChild(tank, hull);
    attachChild(hull, track);
    attachChild(tank, gun);
    gun->seat(soldier);
    for (world::IObject* o : {tank, hull, track, gun}) {
      auto* response = new world::ResponsePhysics();
      o->setComponent(world::CIResponse, response);
      response->release();
      auto* node = world::PhysicsNode::make<world::PhysicsNode>();
      node->setOwner(o);
      o->setComponent(world::CIPhysicsNode, node);
      node->release();
    }
    g_objectTreePhysics = &physics;
  }
  void TearDown() override {
    g_objectTreePhysics = nullptr;
    for (world::IObject* o : {track, gun, hull}) o->getParent()->removeChild(o);
    for (world::IObject* o : m_all) o->release();
    ReplicationTest::TearDown();
  }
  TreeObject* make(world::IObjectTemplate* t, int32_t pcoId, const char* name) {
    auto* o = new TreeObject(t, pcoId, log, name);
    m_all.push_back(o);
    return o;
  }
  world::IPhysicsNode* nodeOf(world::IObject* o) {
    return static_cast<world::IPhysicsNode*>(o->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode));
  }

  TestTemplate m_plain{1, 38014};
  TestTemplate m_pcoTemplate{2, world::CLSID_PlayerControlObjectTemplate};
  TestTemplate m_soldierTemplate{3, c_soldierTemplateClass};
  std::vector<world::IObject*> m_all;
  std::vector<std::string> log;
  RecordingPhysics physics;
  TreeObject *tank, *hull, *track, *gun, *soldier;
};

TEST_F(ObjectTreeTest, UpdateSkipsControlObjectsUnlessIncluded) {
  updateObjectTree(tank, 0, 1.0f / 30.0f, false);
  EXPECT_EQ(log, (std::vector<std::string>{"tank", "hull", "track"}));
  log.clear();
  updateObjectTree(tank, 0, 1.0f / 30.0f, true);
  EXPECT_EQ(log, (std::vector<std::string>{"tank", "hull", "track", "gun", "soldier"}));
}

TEST_F(ObjectTreeTest, DisabledChildIsNotCollidedButWoken) {
  track->setFlags(world::OFDisabled, 0);
  collideObjectTree(tank, true, 0.1f);
  EXPECT_EQ(physics.collided, (std::vector<world::IObject*>{tank, hull, track, gun}))
      << "included control objects lift both skip rules";
  physics.collided.clear();
  collideObjectTree(tank, false, 0.1f);
  EXPECT_EQ(physics.collided, (std::vector<world::IObject*>{tank, hull}));

  nodeOf(track)->setVelocity({1.0f, 2.0f, 3.0f});
  wakeTree(tank, false);
  EXPECT_EQ(nodeOf(track)->getVelocity().y, 0.0f) << "wakeTree visits disabled children";
}

TEST_F(ObjectTreeTest, UpdateGroupsAndRoots) {
  setUpdateGroupRecursive(tank, false);
  EXPECT_TRUE(hasUpdateGroup10(tank));
  EXPECT_TRUE(hasUpdateGroup10(track));
  EXPECT_FALSE(hasUpdateGroup10(gun));
  EXPECT_EQ(physics.flags, (std::vector<bool>{true, true, true}));
  resetUpdateGroupRecursive(tank, true);
  EXPECT_FALSE(hasUpdateGroup10(tank));
  EXPECT_FALSE(hasUpdateGroup10(track));
  disableRoot(hull);
  EXPECT_FALSE(hull->getFlags() & world::OFDisabled) << "a plain child is no root";
  disableRoot(gun);
  EXPECT_TRUE(gun->getFlags() & world::OFDisabled);
  enableRoot(gun);
  EXPECT_FALSE(gun->getFlags() & world::OFDisabled);
  disableRoot(tank);
  EXPECT_TRUE(tank->getFlags() & world::OFDisabled);
}

}  // namespace
}  // namespace orka::tes2::net::test
