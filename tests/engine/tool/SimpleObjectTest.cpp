#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ControlledObject.h"
#include "FakeGame.h"
#include "ToolTestSupport.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class AlphaGeometry final : public RefCounted<geom::IGeometry, IGeometryAlpha> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IGeometryAlpha) return static_cast<IGeometryAlpha*>(this);
    return iid == CIGeometry || iid == IID_IBase ? static_cast<geom::IGeometry*>(this) : nullptr;
  }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  void setAlpha(uint8_t value) override { alpha = value; }

  int alpha = -1;

 private:
  BoundingBox m_box;
};

class SimpleObjectTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    createArmorPool();
    g_componentPools = &physicsComponentPools();
    g_game = &m_game;
  }
  void TearDown() override {
    ToolFolderTest::TearDown();
    g_componentPools = nullptr;
    g_game = nullptr;
    releaseArmorPool();
  }
  static IArmor* armorOf(IObject* object) { return static_cast<IArmor*>(object->getComponent(CIArmor, IID_IArmor)); }

  SimpleObjectImpl* make(const std::string& lines) {
    run("ObjectTemplate.create SimpleObject crate\n" + lines);
    IObject* object = g_objectTemplateManager->findTemplate("crate")->createObject();
    object->start();
    return static_cast<SimpleObjectImpl*>(object);
  }

  FakeGame m_game;
};

TEST_F(SimpleObjectTest, DestroyedObjectFadesThenIsRemoved) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\n");
  auto* geometry = new AlphaGeometry();
  object->setComponent(CIGeometry, static_cast<geom::IGeometry*>(geometry));
  geometry->release();
  armorOf(object)->setHitPoints(0.0f);
  ASSERT_TRUE(object->isDestroyed());
  object->update(1.0f, 0);  // notes the death only
  EXPECT_EQ(object->getTimeToLive(), 10.0f);
  for (int i = 0; i < 9; ++i) object->update(1.0f, 0);
  EXPECT_EQ(object->getTimeToLive(), 1.0f);
  EXPECT_EQ(geometry->alpha, 127);
  EXPECT_TRUE(m_game.removed.empty());
  object->update(1.0f, 0);
  object->update(0.5f, 0);
  EXPECT_EQ(m_game.removed, std::vector<IObject*>{object});
  object->release();
}

TEST_F(SimpleObjectTest, ResetWhenRemovedRepairsAnArmoredObject) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\nObjectTemplate.resetWhenRemoved 1\n");
  IArmor* armor = armorOf(object);
  armor->setHitPoints(0.0f);
  ASSERT_TRUE(object->isDestroyed());
  for (int i = 0; i < 12; ++i) object->update(1.0f, 0);
  EXPECT_FALSE(object->isDestroyed());
  EXPECT_EQ(armor->getHitPoints(), 10.0f);
  EXPECT_TRUE(m_game.removed.empty());
  object->release();
}

TEST_F(SimpleObjectTest, ArmorEventsNeedAChangeInProgress) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\nObjectTemplate.criticalDamage 5\n");
  object->handleEvent(20, 0);
  EXPECT_FALSE(object->isDestroyed());
  object->handleEvent(19, 0);
  EXPECT_FALSE(object->isCriticallyDamaged());
  // The armor's own changes are heard.
  armorOf(object)->setHitPoints(4.0f);
  EXPECT_TRUE(object->isCriticallyDamaged());
  armorOf(object)->setHitPoints(8.0f);
  EXPECT_FALSE(object->isCriticallyDamaged());
  object->release();
}

TEST_F(SimpleObjectTest, OwnMaterial99IsReportedOnlyByTheServer) {
  SimpleObjectImpl* object = make("");
  ObjectContact contact;
  contact.material = 99;
  EXPECT_TRUE(object->handleCollision(nullptr, contact));
  EXPECT_EQ(m_game.reports, std::vector<uint32_t>{1343554297u});
  m_game.server = false;
  EXPECT_TRUE(object->handleCollision(nullptr, contact));
  EXPECT_EQ(m_game.reports.size(), 1u);
  object->release();
}

TEST_F(SimpleObjectTest, NanContactSpeedIsLoggedAndStillHandled) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\n");
  tes2::test::LogCapture log;
  ObjectContact contact;
  contact.velocity = Vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f);
  contact.material = 5;
  EXPECT_TRUE(object->handleCollision(nullptr, contact));
  ASSERT_FALSE(log.texts().empty());
  EXPECT_NE(log.texts().back().find(" other: terrain"), std::string::npos) << log.texts().back();
  EXPECT_NE(log.texts().back().find(" me:crate"), std::string::npos) << log.texts().back();
  EXPECT_EQ(m_game.objectCollisions, 1);
  object->release();
}

TEST_F(SimpleObjectTest, TemplateFieldsReachTheArmor) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\nObjectTemplate.maxHitPoints 40\n"
                                  "ObjectTemplate.hitPoints 30\nObjectTemplate.explosionMaterial 7\n");
  IArmor* armor = armorOf(object);
  ASSERT_NE(armor, nullptr);
  EXPECT_EQ(armor->getMaxHitPoints(), 40.0f);
  EXPECT_EQ(armor->getHitPoints(), 30.0f);
  EXPECT_EQ(armor->getExplosionMaterial(), 7);
  EXPECT_TRUE(object->getFlags() & OFHasUpdate);
  object->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test

namespace orka::tes2::tool::test {
namespace {

TEST_F(SimpleObjectTest, ObjectsOutliveTheirDeletedTemplate) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\n");
  run("ObjectTemplate.delete crate\n");
  EXPECT_EQ(g_objectTemplateManager->findTemplate("crate"), nullptr);
  EXPECT_EQ(object->getTemplate()->getName(), "crate");
  object->update(1.0f, 0);
  object->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test

namespace orka::tes2::tool::test {
namespace {

TEST_F(SimpleObjectTest, PhysicsKindsFollowThePhysicsSwitches) {
  auto* nodes = new PhysicsNodeManager();
  g_physicsNodeManager = nodes;
  auto nodeOf = [](IObject* object) {
    return static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  };
  auto responseOf = [](IObject* object) {
    return static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics));
  };
  SimpleObjectImpl* point = make("ObjectTemplate.hasMobilePhysics 1\nObjectTemplate.hasPointPhysics 1\n"
                                 "ObjectTemplate.mass 2\nObjectTemplate.drag 0.5\n");
  ASSERT_NE(nodeOf(point), nullptr);
  EXPECT_TRUE(nodeOf(point)->isPointNode());
  EXPECT_EQ(nodeOf(point)->getMass(), 2.0f);
  EXPECT_EQ(nodeOf(point)->getDrag(), 0.5f);
  EXPECT_TRUE(point->getFlags() & OFMobile);
  EXPECT_EQ(nodes->count(), 1);
  point->release();
  EXPECT_EQ(nodes->count(), 0);  // the teardown unregisters the node

  run("ObjectTemplate.delete crate\n");
  SimpleObjectImpl* still = make("ObjectTemplate.hasPointPhysics 1\nObjectTemplate.grip 4\n"
                                 "ObjectTemplate.addToCollisionGroup 2\n");
  EXPECT_FALSE(nodeOf(still)->isMobile());
  EXPECT_FALSE(still->getFlags() & OFMobile);
  EXPECT_EQ(nodes->count(), 0);
  still->release();

  run("ObjectTemplate.delete crate\n");
  SimpleObjectImpl* mobile = make("ObjectTemplate.hasMobilePhysics 1\nObjectTemplate.grip 4\n"
                                  "ObjectTemplate.addToCollisionGroup 2\nObjectTemplate.centerOfMassOffset 0/1/0\n");
  ASSERT_NE(responseOf(mobile), nullptr);
  EXPECT_EQ(responseOf(mobile)->getClassId(), CLSID_ResponsePhysics);
  EXPECT_EQ(responseOf(mobile)->getGrip(), 4);
  EXPECT_EQ(responseOf(mobile)->getCollisionFlags(), 2u);
  EXPECT_EQ(nodeOf(mobile)->getCenterOfMassOffset().y, 1.0f);
  mobile->release();

  g_physicsNodeManager = nullptr;
  nodes->release();
  run("ObjectTemplate.delete crate\n");
  tes2::test::LogCapture log;
  SimpleObjectImpl* unmanaged = make("ObjectTemplate.hasMobilePhysics 1\n");
  std::vector<std::string> logged = log.texts();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "No physicsNodeManager allocated."), logged.end());
  EXPECT_NE(std::find(logged.begin(), logged.end(), "No responsePhysicsManager allocated."), logged.end());
  unmanaged->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test

namespace orka::tes2::tool::test {
namespace {

struct SoundLog {
  std::vector<std::string> events;
  std::vector<std::string> paths;  // where each script was read from
};
SoundLog s_sounds;

class RecordingSound final : public ISoundObject {
 public:
  ~RecordingSound() override { s_sounds.events.push_back("deleted"); }
  void addScript(const ScriptLines& lines) override {
    s_sounds.events.push_back(lines.empty() ? "empty script" : "script " + lines.front());
  }
  void addScriptFrom(const ScriptLines& lines, const std::string& path) override {
    addScript(lines);
    s_sounds.paths.push_back(path);
  }
  void setOwner(IObject*) override { s_sounds.events.push_back("owner"); }
  void start() override { s_sounds.events.push_back("start"); }
  void stop() override { s_sounds.events.push_back("stop"); }
  void setParameter(int, float) override {}
  void setAttachedToListener(bool) override {}
};

TEST_F(SimpleObjectTest, SoundScriptsPlayUntilTheObjectIsDestroyed) {
  g_createSoundObject = [] { return std::unique_ptr<ISoundObject>(new RecordingSound()); };
  s_sounds.events.clear();
  writeFile("engine.ssc", "hum\n");
  // A script that cannot be read still takes its index: the engine's patch is 1.
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\nObjectTemplate.loadSoundScript missing.ssc\n"
                                  "ObjectTemplate.loadSoundScript engine.ssc\n"
                                  "ObjectTemplate.loadSoundScript missing.ssc\n");
  EXPECT_EQ(s_sounds.events, (std::vector<std::string>{"empty script", "script hum", "empty script", "owner", "start"}));
  // Its includes are found beside the script's file.
  ASSERT_EQ(s_sounds.paths.size(), 3u);
  EXPECT_TRUE(s_sounds.paths[1].ends_with("engine.ssc")) << s_sounds.paths[1];
  EXPECT_TRUE(s_sounds.paths[2].ends_with("missing.ssc")) << s_sounds.paths[2];
  writeFile("engine.ssc", "roar\n");
  s_sounds.events.clear();
  object->reloadSounds();
  EXPECT_EQ(s_sounds.events,
            (std::vector<std::string>{"deleted", "empty script", "script roar", "empty script", "owner", "start", "stop"}));
  object->handleEvent(20, 0);
  EXPECT_EQ(object->getSoundObject(), nullptr);
  object->release();

  g_disableSoundScript = true;
  s_sounds.events.clear();
  run("ObjectTemplate.delete crate\n");
  SimpleObjectImpl* silent = make("ObjectTemplate.loadSoundScript engine.ssc\n");
  EXPECT_TRUE(s_sounds.events.empty());
  silent->release();
  g_disableSoundScript = false;
  g_createSoundObject = nullptr;
}

}  // namespace
}  // namespace orka::tes2::tool::test

namespace orka::tes2::tool::test {
namespace {

// The spawner that holds one object.
class SpawnerImpl : public SimpleObjectImpl, public IObjectSpawner {
 public:
  using SimpleObjectImpl::SimpleObjectImpl;
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IObjectSpawner) return static_cast<IObjectSpawner*>(this);
    return SimpleObjectImpl::queryInterface(iid);
  }
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  int32_t getSpawnedObjectId() override { return spawned; }
  int32_t spawned = -1;
};

TEST_F(SimpleObjectTest, HeldObjectDoesNotCollideWithItsSpawner) {
  run("ObjectTemplate.create SimpleObject crate\nObjectTemplate.hasArmor 1\n");
  IObjectTemplate* crate = g_objectTemplateManager->findTemplate("crate");
  auto* spawner = new ObjectShell<SpawnerImpl, CLSID_PlayerObject>(crate);
  auto* held = new Controlled(crate);
  g_objectManager->addObjectSpawner(spawner);
  held->spawnerId = spawner->getId();
  ObjectContact contact;
  contact.material = 5;
  EXPECT_TRUE(held->handleCollision(spawner, contact));  // not held yet
  spawner->spawned = held->getId();
  EXPECT_FALSE(held->handleCollision(spawner, contact));
  EXPECT_EQ(m_game.objectCollisions, 1);
  g_objectManager->removeObjectSpawner(spawner);
  static_cast<IObject*>(static_cast<SimpleObjectImpl*>(held))->release();
  static_cast<IObject*>(static_cast<SimpleObjectImpl*>(spawner))->release();
}

}  // namespace
}  // namespace orka::tes2::tool::test
