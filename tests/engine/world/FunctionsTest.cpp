#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/PlayerName.h"
#include "engine/world/SunLight.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world::test {
namespace {

class FunctionsTest : public ::testing::Test {
 protected:
  WorldEnvironment world;
  IObjectManager* manager() { return world.manager(); }
};

TEST_F(FunctionsTest, ObjectReferencesAsText) {
  IObject* gridded = makeGriddedObject({1, 1, 1}, 1.0f);  // a collision object in the grid maps
  IObject* loose = new PlayerObject();                     // registered only
  IObject* named = new PlayerObject();
  named->setName("idle");
  EXPECT_EQ(writeObjectReference(nullptr), "NoObject");
  EXPECT_EQ(writeObjectReference(named), "idle");
  const std::string griddedText = writeObjectReference(gridded);
  EXPECT_EQ(griddedText, "id" + std::to_string(gridded->getId()));

  struct Case {
    std::string text;
    IObject* expected;
  };
  const Case cases[] = {
      {griddedText, gridded},
      {"ID" + std::to_string(gridded->getId()), gridded},
      {"  id" + std::to_string(gridded->getId()) + " trailing", gridded},
      {"id" + std::to_string(loose->getId()), loose},  // found among all objects
      {"id+" + std::to_string(loose->getId()), loose},
      {"idle", named},  // not an id: a name
      {"IDLE", named},
      {"id", nullptr},
      {"id-1", nullptr},
      {"id12x", nullptr},
      {"nobody", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(readObjectReference(c.text), c.expected) << "'" << c.text << "'";
  EXPECT_EQ(writePlayerReference(nullptr), "NoPlayer");
  EXPECT_EQ(readPlayerReference("anyone"), nullptr);
}

TEST_F(FunctionsTest, GeometryLookUpAndTreeCollection) {
  IObject* root = makeGriddedObject({1, 1, 1}, 1.0f);
  IObject* child = new CompositeObject();
  IObject* grandchild = new CompositeObject();
  IObject* sibling = new CompositeObject();
  root->addChild(child);
  child->addChild(grandchild);
  root->addChild(sibling);

  IObject* owner = nullptr;
  EXPECT_NE(findGeometry(root, &owner), nullptr);
  EXPECT_EQ(owner, root);
  EXPECT_EQ(findGeometry(child, &owner), nullptr);
  EXPECT_NE(findCollisionMesh(root), nullptr);
  EXPECT_EQ(findMeshInstance(root), nullptr);

  ObjectList list;
  collectObjectTree(root, list, nullptr, nullptr);
  EXPECT_EQ(list, (ObjectList{root, child, grandchild, sibling}));
  list.clear();
  child->setFlags(OFTweakMode, 0);
  ObjectFlagFilter tweaked(OFTweakMode);
  collectObjectTree(root, list, nullptr, &tweaked);  // the tweaked subtree is pruned
  EXPECT_EQ(list, (ObjectList{root, sibling}));
  list.clear();
  collectObjectTree(child, list, nullptr, &tweaked);
  EXPECT_TRUE(list.empty());

  setFlagsRecursive(root, OFDynamicShadow, 0);
  for (IObject* o : {root, child, grandchild, sibling}) EXPECT_TRUE(o->getFlags() & OFDynamicShadow);
  EXPECT_EQ(getRootParent(grandchild), root);
}

// Shadow to the west of x = 100, light to the east; cull box 10 on each side.
class ShadowTerrain final : public RefCounted<geom::TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == geom::IID_ITerrain) ? this : nullptr;
  }
  float getLightmapIntensity(const Vec3& p) override { return p.x < 100.0f ? 50.7f : 200.0f; }
  const Vec3& getShadowStaticObjectsCullBox() override { return m_box; }

 private:
  Vec3 m_box{10.0f, 10.0f, 10.0f};
};

TEST_F(FunctionsTest, TerrainSamplingOfStaticObjects) {
  auto* terrain = new ShadowTerrain();
  geom::gTerrain = terrain;
  auto brightnessOf = [](IObject* o) {
    return static_cast<FakeGeometry*>(static_cast<geom::IGeometry*>(o->getComponent(CIGeometry, CIGeometry)))
        ->brightness;
  };
  IObject* shaded = makeGriddedObject({50, 1, 0}, 1.0f);
  IObject* lit = makeGriddedObject({200, 1, 0}, 1.0f);
  IObject* huge = makeGriddedObject({50, 1, 20}, 6.0f);  // its box exceeds the cull box
  IObject* edge = makeGriddedObject({99, 1, 40}, 2.0f);
  IObject* moving = makeGriddedObject({50, 1, 60}, 1.0f, OFCollision | OFMobile);

  // Through the console command; no sun yet: all five samples at the object.
  static bool registered = consoleDictionary().registerCommands(getModuleCommandList("worldobject"));
  ASSERT_TRUE(registered);
  ConsoleCommand* command = consoleDictionary().findCommand("Terrain", "refreshTerrainSampling");
  ASSERT_NE(command, nullptr);
  std::string result;
  command->invoke(result, nullptr, 0);
  EXPECT_EQ(brightnessOf(shaded), std::vector<float>{50.0f});
  EXPECT_EQ(brightnessOf(lit), std::vector<float>{255.0f});
  EXPECT_EQ(brightnessOf(huge), std::vector<float>{255.0f});
  EXPECT_TRUE(brightnessOf(moving).empty());

  setSunLightSource([] { return Vec3(1.0f, -1.0f, 0.0f); });
  manager()->refreshTerrainSampling();  // the samples toward the sun fall in the light
  EXPECT_EQ(brightnessOf(edge).back(), 255.0f);
  EXPECT_EQ(brightnessOf(shaded).back(), 50.0f);
  setSunLightSource(nullptr);

  geom::gTerrain = nullptr;
  terrain->release();
}

TEST(WorldModuleTest, SingletonsAndTypeNames) {
  IModule* module = createWorldModule();
  std::vector<SingletonEntry> list;
  module->getSingletonList(list);
  const char* names[] = {"ObjectManager",      "ObjectTemplateManager", "PlayerManager",
                         "BasicPhysicsSystem", "PhysicsNodeManager",    "SpawnPointManager",
                         "ResponsePhysicsManager"};
  const InterfaceId iids[] = {50010, 50030, 50035, 50130, 50240, 50310, 50270};
  const ClassId classes[] = {50012, 50031, 50036, 50131, 50241, 50311, 50271};
  ASSERT_EQ(list.size(), 7u);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].name, names[i]);
    EXPECT_EQ(list[i].iid, iids[i]);
    EXPECT_EQ(list[i].defaultClassId, classes[i]);
  }
  std::vector<ClassEntry> classList;
  module->getClassList(classList);
  EXPECT_TRUE(classList.empty());

  consoleDictionary().addTypeName("const IObjectTemplate*", "first");
  EXPECT_TRUE(module->init());
  EXPECT_EQ(consoleDictionary().getDisplayTypeName("world::IObject*"), "object");
  EXPECT_EQ(consoleDictionary().getDisplayTypeName("world::IObjectTemplate*"), "objectTemplate");
  EXPECT_EQ(consoleDictionary().getDisplayTypeName("const IObjectTemplate*"), "first");
  EXPECT_TRUE(module->shutdown());
  module->release();
}

TEST(WorldModuleTest, SpawnPointManagerOfAnUnknownClassIsNull) {
  EXPECT_EQ(replaceSpawnPointManager(1234567), nullptr);
  EXPECT_EQ(g_spawnPointManager, nullptr);
}

}  // namespace
}  // namespace orka::tes2::world::test

namespace orka::tes2::world {
namespace {

// A name keeps every byte its player chose but control characters.
TEST(PlayerName, LosesControlCharactersOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"Plain Name", "Plain Name"},
      {"Esc\x1b[31mRed\a", "Esc[31mRed"},
      {std::string("Nul\0Tab\tDel\x7f", 13), "NulTabDel"},
      {"Caf\xc3\xa9 \xff", "Caf\xc3\xa9 \xff"},
      {"\r\n", ""},
  };
  for (const auto& [chosen, kept] : cases) EXPECT_EQ(playerNameWithoutControls(chosen), kept) << chosen;
}

}  // namespace
}  // namespace orka::tes2::world
