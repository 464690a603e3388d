// The AI's placeholder object kind, made through the AI module's class list
// on a registry of its own, with the world object pool made and missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/bot/adapters/DummyObject.h"
#include "ai/module/AIModule.h"
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldObject.h"
#include "tests/engine/input/LogCapture.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;

namespace {

class DummyObjectTest : public ::testing::Test {
 protected:
  DummyObjectTest() : m_registry(tes2::createClassManager()), m_previous(tes2::g_classManager) {
    tes2::g_classManager = m_registry;
    for (tes2::IModule* module : {tes2::createCoreModule(), createAIModule()}) {
      m_registry->registerModule(module);
      module->release();
    }
    m_registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
  }
  ~DummyObjectTest() override {
    world::releaseWorldObjectPools();
    m_registry->release();
    tes2::g_classManager = m_previous;
  }

  // A template through the class list, as a script's create makes it.
  DummyObjectTemplate* makeTemplate() {
    tes2::IBase* made = m_registry->createInstanceByName(c_dummyObjectClassName, world::IID_IObjectTemplate, nullptr);
    return static_cast<DummyObjectTemplate*>(static_cast<world::IObjectTemplate*>(made));
  }

 private:
  tes2::IClassManager* m_registry;
  tes2::IClassManager* m_previous;
};

TEST_F(DummyObjectTest, TemplateAnswersOnlyItsOwnFamily) {
  tes2::ClassId id = 0;
  ASSERT_TRUE(tes2::g_classManager->getClassId(c_dummyObjectClassName, id));
  EXPECT_EQ(id, 9990003u);
  DummyObjectTemplate* made = makeTemplate();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->isDummy());
  EXPECT_EQ(made->queryTemplateInterface(9990003), made);
  EXPECT_EQ(made->queryTemplateInterface(world::CLSID_SimpleObjectTemplate), nullptr);
  EXPECT_EQ(made->queryTemplateInterface(world::CLSID_ObjectTemplate), nullptr);
  made->release();
}

TEST_F(DummyObjectTest, FactoryRefusesAggregationAndUnknownInterfaces) {
  DummyObjectTemplate* outer = makeTemplate();
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(tes2::g_classManager->createInstance(CLSID_DummyObjectTemplate, world::IID_IObjectTemplate, outer),
            nullptr);
  outer->release();
  EXPECT_EQ(tes2::g_classManager->createInstance(CLSID_DummyObjectTemplate, world::IID_IObject, nullptr), nullptr)
      << "a template is no object; the one made is released again";
}

TEST_F(DummyObjectTest, ObjectInterfacesAndReferenceCount) {
  DummyObjectTemplate* made = makeTemplate();
  ASSERT_NE(made, nullptr);
  world::IObject* object = made->createObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getTemplate(), made);
  EXPECT_EQ(object->queryInterface(world::IID_IObject), object);
  EXPECT_EQ(object->queryInterface(tes2::IID_IBase), object);
  EXPECT_EQ(object->queryInterface(world::IID_IObjectTemplate), nullptr);
  EXPECT_EQ(object->queryInterface(923378943), nullptr) << "not even the plain object's script writer";

  EXPECT_EQ(object->addRef(), 2u);
  EXPECT_EQ(object->addRef(), 3u);
  EXPECT_EQ(object->release(), 2u);
  EXPECT_EQ(object->release(), 1u);
  // The pool is given back only once no block is held: it goes with the third release.
  world::releaseWorldObjectPools();
  EXPECT_TRUE(world::worldObjectPoolExists());
  EXPECT_EQ(object->release(), 0u);
  EXPECT_FALSE(world::worldObjectPoolExists()) << "the object's block went back to the pool";
  made->release();
}

TEST_F(DummyObjectTest, NoPoolNoObject) {
  DummyObjectTemplate* made = makeTemplate();
  ASSERT_NE(made, nullptr);
  world::releaseWorldObjectPools();
  {
    tes2::test::LogCapture capture;
    EXPECT_EQ(made->createObject(), nullptr);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"mem err"});
  }
  made->release();
}

}  // namespace
