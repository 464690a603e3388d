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
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class FakeArmor final : public RefCounted<IArmor> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == CIArmor || iid == IID_IBase ? this : nullptr; }
  void setOwner(IObject*) override {}
  void configure(const ArmorSettings& s) override { settings = s; hitPoints = s.hitPoints; }
  void takeDamage(float amount) override { hitPoints -= amount; }
  void addHitPoints(float amount) override { hitPoints += amount; }
  bool update(float) override { return true; }
  float getMaxHitPoints() override { return settings.maxHitPoints; }
  void setHitPoints(float value) override { hitPoints = value; }
  bool isChangingHitPoints() override { return changing; }
  bool isDestroyed() override { return hitPoints <= 0.0f; }
  void markCollided() override {}
  void setCollisionMaterial(int32_t) override {}
  bool isRecentDamageSource(IObject*) override { return false; }
  void recordDamageShare(IObject*) override {}
  void setCollisionHeight(float) override {}

  ArmorSettings settings;
  float hitPoints = 0.0f;
  bool changing = true;
};

class FakePools final : public IComponentPools {
 public:
  IPhysicsNodeSetup* createPhysicsNode(PhysicsNodeKind) override { return nullptr; }
  IResponseSetup* createResponse(ResponseKind) override { return nullptr; }
  IArmor* createArmor(const ArmorEffectMap&) override {
    lastArmor = new FakeArmor();
    return lastArmor;
  }
  bool addNode(IBase*) override { return true; }
  void removeNode(IBase*) override {}

  FakeArmor* lastArmor = nullptr;
};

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
    g_componentPools = &m_pools;
    g_game = &m_game;
  }
  void TearDown() override {
    ToolFolderTest::TearDown();
    g_componentPools = nullptr;
    g_game = nullptr;
  }

  SimpleObjectImpl* make(const std::string& lines) {
    run("ObjectTemplate.create SimpleObject crate\n" + lines);
    IObject* object = g_objectTemplateManager->findTemplate("crate")->createObject();
    object->start();
    return static_cast<SimpleObjectImpl*>(object);
  }

  FakePools m_pools;
  FakeGame m_game;
};

TEST_F(SimpleObjectTest, DestroyedObjectFadesThenIsRemoved) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\n");
  auto* geometry = new AlphaGeometry();
  object->setComponent(CIGeometry, static_cast<geom::IGeometry*>(geometry));
  geometry->release();
  object->handleEvent(20, 0);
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
  FakeArmor* armor = m_pools.lastArmor;
  armor->hitPoints = 0.0f;
  object->handleEvent(20, 0);
  for (int i = 0; i < 12; ++i) object->update(1.0f, 0);
  EXPECT_FALSE(object->isDestroyed());
  EXPECT_EQ(armor->hitPoints, 10.0f);
  EXPECT_TRUE(m_game.removed.empty());
  object->release();
}

TEST_F(SimpleObjectTest, ArmorEventsNeedAChangeInProgress) {
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\n");
  m_pools.lastArmor->changing = false;
  object->handleEvent(20, 0);
  EXPECT_FALSE(object->isDestroyed());
  m_pools.lastArmor->changing = true;
  object->handleEvent(19, 0);
  EXPECT_TRUE(object->isCriticallyDamaged());
  object->handleEvent(18, 0);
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
  ASSERT_NE(m_pools.lastArmor, nullptr);
  EXPECT_EQ(m_pools.lastArmor->settings.maxHitPoints, 40.0f);
  EXPECT_EQ(m_pools.lastArmor->settings.hitPoints, 30.0f);
  EXPECT_EQ(m_pools.lastArmor->settings.explosionMaterial, 7);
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

// Physics nodes and responses that record what the template gives them.
class RecordingNode final : public RefCounted<IPhysicsNodeSetup, IPhysicsNode> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == CIPhysicsNode) return static_cast<IPhysicsNode*>(this);
    return iid == IID_IBase ? static_cast<IPhysicsNodeSetup*>(this) : nullptr;
  }
  void setOwner(IObject*) override {}
  void setDrag(float value) override { calls.push_back("drag " + std::to_string(value)); }
  void setDragOffset(const Vec3&) override { calls.push_back("dragOffset"); }
  void setMass(float value) override { calls.push_back("mass " + std::to_string(value)); }
  void setCenterOfMassOffset(const Vec3&) override { calls.push_back("centerOfMassOffset"); }
  void setInertiaModifier(const Vec3&) override { calls.push_back("inertiaModifier"); }
  void setParentNode(IPhysicsNode*) override {}
  Vec3 getVelocity() override { return {}; }
  void setVelocity(const Vec3&) override {}
  void setAngularVelocity(const Vec3&) override {}
  PhysicsNodeKind kind = PhysicsNodeKind::Static;
  std::vector<std::string> calls;
};

class RecordingResponse final : public RefCounted<IResponseSetup, IResponsePhysics> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == CIResponse) return static_cast<IResponsePhysics*>(this);
    return iid == IID_IBase ? static_cast<IResponseSetup*>(this) : nullptr;
  }
  void setOwner(IObject*) override {}
  void setGrip(uint8_t value) override { grip = value; }
  void setCollisionGroups(uint32_t value) override { groups = value; }
  bool invalidateCollisionData() override { return true; }
  void setDirtyNextToCheck() override {}
  ResponseKind kind = ResponseKind::Static;
  uint8_t grip = 0;
  uint32_t groups = 0;
};

class RecordingPools final : public IComponentPools {
 public:
  IPhysicsNodeSetup* createPhysicsNode(PhysicsNodeKind kind) override {
    node = new RecordingNode();
    node->kind = kind;
    return node;
  }
  IResponseSetup* createResponse(ResponseKind kind) override {
    response = new RecordingResponse();
    response->kind = kind;
    return response;
  }
  IArmor* createArmor(const ArmorEffectMap&) override { return nullptr; }
  bool addNode(IBase* added) override {
    nodes.push_back(added);
    return hasManager;
  }
  // Static nodes were never added; the manager ignores them.
  void removeNode(IBase* removed) override {
    auto it = std::find(nodes.begin(), nodes.end(), removed);
    if (it != nodes.end()) nodes.erase(it);
  }

  RecordingNode* node = nullptr;
  RecordingResponse* response = nullptr;
  std::vector<IBase*> nodes;
  bool hasManager = true;
};

TEST_F(SimpleObjectTest, PhysicsKindsFollowThePhysicsSwitches) {
  RecordingPools pools;
  g_componentPools = &pools;
  SimpleObjectImpl* point = make("ObjectTemplate.hasMobilePhysics 1\nObjectTemplate.hasPointPhysics 1\n"
                                 "ObjectTemplate.mass 2\nObjectTemplate.grip 4\nObjectTemplate.addToCollisionGroup 2\n");
  EXPECT_EQ(pools.node->kind, PhysicsNodeKind::Point);
  EXPECT_EQ(pools.node->calls, (std::vector<std::string>{"drag 0.000000", "dragOffset", "mass 2.000000",
                                                         "inertiaModifier"}));
  EXPECT_TRUE(point->getFlags() & OFMobile);
  EXPECT_EQ(pools.nodes.size(), 1u);
  EXPECT_EQ(pools.response->kind, ResponseKind::Point);
  EXPECT_EQ(pools.response->grip, 4);
  EXPECT_EQ(pools.response->groups, 2u);
  point->release();
  EXPECT_TRUE(pools.nodes.empty());  // the teardown unregisters the node

  run("ObjectTemplate.delete crate\n");
  SimpleObjectImpl* pointOnly = make("ObjectTemplate.hasPointPhysics 1\n");
  EXPECT_EQ(pools.node->kind, PhysicsNodeKind::Static);
  EXPECT_EQ(pools.response->kind, ResponseKind::Point);
  EXPECT_FALSE(pointOnly->getFlags() & OFMobile);
  pointOnly->release();

  run("ObjectTemplate.delete crate\n");
  pools.hasManager = false;
  tes2::test::LogCapture log;
  SimpleObjectImpl* mobile = make("ObjectTemplate.hasMobilePhysics 1\n");
  EXPECT_EQ(pools.node->calls[3], "centerOfMassOffset");
  std::vector<std::string> logged = log.texts();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "No physicsNodeManager allocated."), logged.end());
  EXPECT_NE(std::find(logged.begin(), logged.end(), "No responsePhysicsManager allocated."), logged.end());
  mobile->release();
  g_componentPools = nullptr;
}

}  // namespace
}  // namespace orka::tes2::tool::test

namespace orka::tes2::tool::test {
namespace {

struct SoundLog {
  std::vector<std::string> events;
};
SoundLog s_sounds;

class RecordingSound final : public ISoundObject {
 public:
  ~RecordingSound() override { s_sounds.events.push_back("deleted"); }
  void addScript(const ScriptLines& lines) override { s_sounds.events.push_back("script " + lines.front()); }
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
  SimpleObjectImpl* object = make("ObjectTemplate.hasArmor 1\nObjectTemplate.loadSoundScript engine.ssc\n"
                                  "ObjectTemplate.loadSoundScript missing.ssc\n");
  EXPECT_EQ(s_sounds.events, (std::vector<std::string>{"script hum", "owner", "start"}));
  writeFile("engine.ssc", "roar\n");
  object->reloadSounds();
  EXPECT_EQ(s_sounds.events, (std::vector<std::string>{"script hum", "owner", "start", "deleted", "script roar",
                                                       "owner", "start", "stop"}));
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
