#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ControlledObject.h"
#include "ToolTestSupport.h"
#include "engine/world/EntryAndSpawnPoints.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

// A spawn point that is no world object.
class LooseSpawnPoint final : public ISpawnPoint {
 public:
  explicit LooseSpawnPoint(uint32_t id) : m_id(id) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return nullptr; }
  uint32_t getSpawnId() override { return m_id; }
  bool spawnObject(IObject*, float) override { return false; }
  bool isSpawnPrevented(float) override { return false; }

 private:
  uint32_t m_id;
};

using SpawnPointTest = ToolFolderTest;

ISpawnPoint* spawnView(IObject* object) { return static_cast<ISpawnPoint*>(object->queryInterface(IID_ISpawnPoint)); }

TEST_F(SpawnPointTest, ManagerKeepsOneSpawnPointPerUnsignedId) {
  run("ObjectTemplate.create SpawnPoint a\nObjectTemplate.setSpawnId 7\n"
      "ObjectTemplate.create SpawnPoint b\nObjectTemplate.setSpawnId -1\n");
  IObject* first = g_objectTemplateManager->findTemplate("a")->createObject();
  IObject* second = g_objectTemplateManager->findTemplate("a")->createObject();
  IObject* last = g_objectTemplateManager->findTemplate("b")->createObject();
  auto* manager = new SpawnPointManager();
  EXPECT_TRUE(manager->addSpawnPoint(spawnView(last)));
  EXPECT_TRUE(manager->addSpawnPoint(spawnView(first)));
  EXPECT_TRUE(manager->addSpawnPoint(spawnView(second)));
  ASSERT_EQ(manager->points().size(), 2u);
  EXPECT_EQ(manager->points().rbegin()->first, 0xFFFFFFFFu);
  EXPECT_EQ(manager->removeSpawnPoint(spawnView(first)), nullptr);
  EXPECT_EQ(manager->points().at(7), spawnView(second));
  EXPECT_EQ(manager->removeSpawnPoint(spawnView(second)), spawnView(second));
  LooseSpawnPoint loose(3);
  EXPECT_FALSE(manager->addSpawnPoint(&loose));
  EXPECT_FALSE(manager->addSpawnPoint(nullptr));
  EXPECT_EQ(manager->removeSpawnPoint(nullptr), nullptr);
  manager->clear();
  EXPECT_EQ(manager->removeSpawnPoint(spawnView(last)), nullptr);
  manager->release();
  for (IObject* o : {first, second, last}) o->destroy();
}

TEST_F(SpawnPointTest, SpawnWaitsForTheDelayAndPlacesWithTheRotation) {
  run("ObjectTemplate.create SpawnPoint base\nObjectTemplate.setSpawnPreventionDelay 5\n"
      "ObjectTemplate.setSpawnRotation 90/0/0\nObjectTemplate.setSpawnPositionOffset 0/9/0\n"
      "ObjectTemplate.create SimpleObject crate\n");
  IObject* point = g_objectTemplateManager->findTemplate("base")->createObject();
  point->setPosition({4.0f, 0.0f, 2.0f});
  IObject* crate = g_objectTemplateManager->findTemplate("crate")->createObject();
  Mat4 tilted;
  tilted.rotateByAngles({0.0f, 30.0f, 10.0f});
  crate->setTransform(tilted);
  ISpawnPoint* spawn = spawnView(point);
  EXPECT_FALSE(point->getFlags() & OFVisible);
  EXPECT_FALSE(spawn->spawnObject(nullptr, 0.0f));
  EXPECT_TRUE(spawn->spawnObject(crate, 0.0f));
  EXPECT_TRUE(spawn->isSpawnPrevented(3.0f));
  EXPECT_FALSE(spawn->spawnObject(crate, 3.0f));
  EXPECT_TRUE(spawn->spawnObject(crate, 5.0f));
  EXPECT_FALSE(spawn->isSpawnPrevented(10.0f));

  const Mat4& placed = crate->getTransform();
  Mat4 expected;
  expected.rotateByAngles({90.0f, 0.0f, 0.0f});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(placed.at(r, c), expected.at(r, c), 1e-5f) << r << c;
  EXPECT_EQ(placed.row(3), (Vec3{4.0f, 0.0f, 2.0f}));  // the offset is not used
  crate->destroy();
  point->destroy();

  run("ObjectTemplate.create SpawnPoint free\n");
  IObject* free = g_objectTemplateManager->findTemplate("free")->createObject();
  IObject* other = g_objectTemplateManager->findTemplate("crate")->createObject();
  EXPECT_TRUE(spawnView(free)->spawnObject(other, 1.0f));
  EXPECT_TRUE(spawnView(free)->spawnObject(other, 1.0f));
  other->destroy();
  free->destroy();
}

TEST_F(SpawnPointTest, EntryPointAsksTheControlObjectItHangsUnder) {
  run("ObjectTemplate.create EntryPoint door\nObjectTemplate.create SimpleObject hull\n");
  IObjectTemplate* door = g_objectTemplateManager->findTemplate("door");
  IObject* vehicle = new Controlled(g_objectTemplateManager->findTemplate("hull"));
  IObject* entry = door->createObject();
  vehicle->addChild(entry);
  entry->update(0.1f, 0);
  EXPECT_FALSE(entry->getFlags() & OFHasUpdate);
  auto* enterable = static_cast<IEnterable*>(entry->queryInterface(IID_IEnterable));
  uint8_t inputId = 9;
  EXPECT_FALSE(enterable->enter(nullptr, inputId));
  static_cast<ControlledImpl*>(vehicle)->occupied = false;
  EXPECT_TRUE(enterable->enter(nullptr, inputId));
  EXPECT_EQ(inputId, 9);
  EXPECT_TRUE(enterable->leave(nullptr));
  EXPECT_EQ(enterable->getOccupant(), nullptr);

  IObject* alone = door->createObject();
  alone->update(0.1f, 0);
  EXPECT_TRUE(static_cast<IEnterable*>(alone->queryInterface(IID_IEnterable))->enter(nullptr, inputId));
  alone->destroy();
  vehicle->destroy();
}

TEST_F(SpawnPointTest, FreshTemplatesWriteTheirLines) {
  run("ObjectTemplate.create EntryPoint door\nObjectTemplate.create SpawnPoint base\n");
  EXPECT_EQ(run("ObjectTemplate.printScript door\n"),
            "ObjectTemplate.create EntryPoint door\nObjectTemplate.setEntryRadius 3\n");
  EXPECT_EQ(run("ObjectTemplate.printScript base\n"),
            "ObjectTemplate.create SpawnPoint base\nObjectTemplate.setSpawnRotation 0/0/0\n"
            "ObjectTemplate.setSpawnPositionOffset 0/0/0\nObjectTemplate.setSpawnPreventionDelay 0\n"
            "ObjectTemplate.setSpawnId 0\n");
}

}  // namespace
}  // namespace orka::tes2::tool::test
