// What the search map builder reads of the running program's level: the
// game server's damaging material and the object manager's objects, in
// table order, with their templates and child chains.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/bot/navigation/SearchMapBuilder.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "game/templates/GameTemplateKinds.h"
#include "tests/ai/bot/AIMainDoubles.h"

namespace {

namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;
using orka::ks::ai::IPathMapScene;
using orka::ks::ai::makeWorldPathMapScene;
using orka::ks::ai::PathMapObject;

class ServerLevelGame final : public orka::ks::ai::test::AILevelGame {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGameServer ? &server : nullptr;
  }
  orka::ks::ai::test::TestGameServer server;
};

class NamedTemplate final : public world::SimpleObjectTemplate {
 public:
  NamedTemplate(const std::string& name, tes2::ClassId id) : m_id(id) { setName(name); }
  tes2::ClassId getClassId() override { return m_id; }

 private:
  tes2::ClassId m_id;
};

class SearchMapSceneTest : public ::testing::Test {
 protected:
  SearchMapSceneTest() : m_registry(tes2::createClassManager()), m_previous(tes2::g_classManager) {
    tes2::g_classManager = m_registry;
    for (tes2::IModule* module : {tes2::createCoreModule(), world::createWorldObjectModule()}) {
      m_registry->registerModule(module);
      module->release();
    }
    m_registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
    world::g_objectManager = static_cast<world::IObjectManager*>(
        m_registry->createInstance(world::CLSID_ObjectManager, world::IID_IObjectManager, nullptr));
  }
  ~SearchMapSceneTest() override {
    for (world::IObject* o : m_objects) o->release();
    for (world::IObjectTemplate* t : m_templates) t->release();
    world::g_game = nullptr;
    world::g_objectManager->release();
    world::g_objectManager = nullptr;
    world::releaseWorldObjectPools();
    m_registry->release();
    tes2::g_classManager = m_previous;
  }
  world::IObject* object(const std::string& name, tes2::ClassId id = world::CLSID_SimpleObjectTemplate) {
    auto* t = new NamedTemplate(name, id);
    m_templates.push_back(t);
    world::IObject* made = t->createObject();
    m_objects.push_back(made);
    return made;
  }

 private:
  tes2::IClassManager* m_registry;
  tes2::IClassManager* m_previous;
  std::vector<world::IObject*> m_objects;
  std::vector<world::IObjectTemplate*> m_templates;
};

TEST_F(SearchMapSceneTest, DamagingMaterialFromTheGameServer) {
  std::unique_ptr<IPathMapScene> scene = makeWorldPathMapScene();
  EXPECT_EQ(scene->damagingMaterial(), -1);  // no game
  ServerLevelGame game;
  game.server.damagingMaterial = 7;
  world::g_game = &game;
  EXPECT_EQ(scene->damagingMaterial(), 7);
  orka::ks::ai::test::AILevelGame client;  // no server face
  world::g_game = &client;
  EXPECT_EQ(scene->damagingMaterial(), -1);
}

TEST_F(SearchMapSceneTest, ObjectsInTableOrderWithTheirChildren) {
  world::IObject* house = object("House");
  house->setPosition(tes2::Vec3(40, 2, 50));
  world::IObject* door = object("Door");
  house->addChild(door);
  world::IObject* fence = object("Fence", orka::ks::CLSID_ObstacleTemplate);
  (void)fence;

  const std::vector<PathMapObject> objects = makeWorldPathMapScene()->objects();
  // The roots in table order; a child comes only with its root.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].templateName, "House");
  EXPECT_EQ(objects[0].position(), tes2::Vec3(40, 2, 50));
  ASSERT_EQ(objects[0].children.size(), 1u);
  EXPECT_EQ(objects[0].children[0].templateName, "Door");
  EXPECT_FALSE(objects[0].obstacle);
  EXPECT_EQ(objects[1].templateName, "Fence");
  EXPECT_TRUE(objects[1].obstacle);
  for (const PathMapObject& o : objects) {
    EXPECT_FALSE(o.lodHolder);
    EXPECT_EQ(o.collisionMesh, nullptr);  // no geometry
    EXPECT_EQ(o.informationTypes, 0u);    // no AI component
  }
}

}  // namespace
