#include <gtest/gtest.h>

#include "engine/world/IObjectTemplate.h"
#include "engine/world/physics/MaterialArmorModule.h"
#include "engine/world/physics/MaterialManager.h"
#include "tests/common/TempDir.h"
#include "tests/engine/tool/ToolTestSupport.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

// Read before the fixtures move into their temporary folders.
const std::string s_settings = orka::test::readWholeFile("../../../../mods/Kestal/Game/MaterialManagerSettings.con");
const std::string s_golden = orka::test::readWholeFile("materialList.golden");

class MaterialTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    static bool registered = false;
    IModule* module = createMaterialArmorModule();
    g_classManager->registerModule(module);
    if (!registered) module->init();
    registered = true;
    module->release();
    ASSERT_TRUE(createMaterialManager());
  }
  void TearDown() override {
    g_materialManager->release();
    g_materialManager = nullptr;
    ToolFolderTest::TearDown();
  }
  IMaterialManager& manager() { return *g_materialManager; }
};

TEST_F(MaterialTest, MaterialCommandsSelectAndStore) {
  // No material selected: the per-material commands are not there.
  EXPECT_EQ(run("MaterialManager.materialFriction\n"), "Unknown object or method!");
  run("MaterialManager.material 7\n");
  EXPECT_EQ(run("MaterialManager.material\n"), "7");
  MaterialEntry* entry = manager().getMaterialEntry(7);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->defGroup, -1);
  EXPECT_EQ(entry->attGroup, -1);
  EXPECT_EQ(entry->damage, 0.0f);
  EXPECT_EQ(entry->friction, 1.0f);
  EXPECT_EQ(entry->elasticity, 0.0f);
  EXPECT_EQ(entry->resistance, 0.01f);
  run("MaterialManager.materialDamage 12.9\n");
  EXPECT_EQ(run("MaterialManager.materialDamage\n"), "12");
  run("MaterialManager.materialDamage -2.7\n");
  EXPECT_EQ(entry->damage, -2.0f);
  // Fallbacks: material 0 when present, else the table's own values.
  EXPECT_EQ(manager().getMaterialFriction(99), 1.0f);
  EXPECT_EQ(manager().getMaterialElasticity(99), 1.0f);
  run("MaterialManager.material 0\nMaterialManager.materialFriction 0.25\n");
  EXPECT_EQ(manager().getMaterialFriction(99), 0.25f);
}

TEST_F(MaterialTest, CellsAndDamageModifiers) {
  run("MaterialManager.setCell 5 0.5\n");
  EXPECT_EQ(manager().findCell(4294967295u, 5), nullptr);
  EXPECT_EQ(run("MaterialManager.damageMod\n"), "Unknown object or method!");
  run("MaterialManager.attGroup 2\nMaterialManager.defGroup 3\n");
  EXPECT_EQ(manager().findCell(2, 3), nullptr);
  EXPECT_EQ(run("MaterialManager.damageMod\n"), "1");
  ASSERT_NE(manager().findCell(2, 3), nullptr);

  run("MaterialManager.material 1\nMaterialManager.materialAttGroup 2\n"
      "MaterialManager.material 4\nMaterialManager.materialDefGroup 3\n"
      "MaterialManager.damageMod 0.75\n");
  EXPECT_EQ(run("MaterialManager.getDamageMod 1 4\n"), "0.75");
  EXPECT_EQ(manager().getDamageMod(4, 1), 0.0f);  // no cell: the default
  manager().setDefaultDamageMod(0.5f);
  EXPECT_EQ(manager().getDamageMod(4, 1), 0.5f);
  EXPECT_EQ(manager().getEffectTemplate(4, 1, 1.0f), nullptr);
}

TEST_F(MaterialTest, EffectKeysAreUpperBounds) {
  run("ObjectTemplate.create SimpleObject quarter\nObjectTemplate.create SimpleObject half\n"
      "ObjectTemplate.create SimpleObject whole\nObjectTemplate.create SimpleObject other\n"
      "MaterialManager.material 1\nMaterialManager.materialAttGroup 2\nMaterialManager.materialDefGroup 3\n"
      "MaterialManager.attGroup 2\nMaterialManager.defGroup 3\n"
      "MaterialManager.setEffectTemplate half 0.5\n");
  IObjectTemplateManager* templates = g_objectTemplateManager;
  // One effect answers every value.
  EXPECT_EQ(manager().getEffectTemplate(1, 1, -5.0f), templates->findTemplate("half"));
  run("MaterialManager.setEffectTemplate quarter 0.25\nMaterialManager.setEffectTemplate whole\n"
      "MaterialManager.setEffectTemplate other 0.5\nMaterialManager.setEffectTemplate missing 0.75\n");
  EXPECT_EQ(manager().findCell(2, 3)->effects.size(), 3u);  // the key taken and the unknown name change nothing
  struct Case {
    float value;
    const char* name;
  } cases[] = {{0.3f, "half"}, {0.0f, "quarter"}, {-3.0f, "quarter"}, {1.0f, "whole"}, {7.0f, "whole"}};
  for (const Case& c : cases)
    EXPECT_EQ(manager().getEffectTemplate(1, 1, c.value), templates->findTemplate(c.name)) << c.value;
}

TEST_F(MaterialTest, ModSettingsDumpReplaysIntoTheSameTables) {
  ASSERT_FALSE(s_settings.empty());
  run("ObjectTemplate.create SimpleObject e_hitDust\nObjectTemplate.create SimpleObject e_hitSplash\n"
      "ObjectTemplate.create SimpleObject e_hitSparks\nObjectTemplate.create SimpleObject e_shellCrater\n"
      "ObjectTemplate.create SimpleObject e_shellPenetration\nObjectTemplate.create SimpleObject e_hitBlood\n");
  EXPECT_EQ(run(s_settings), "");
  run("MaterialManager.dumpMaterialList\n");
  std::string first = readFile("Logs/materialList.con");
  EXPECT_EQ(first, s_golden);

  ASSERT_TRUE(createMaterialManager());
  run(first);
  run("MaterialManager.dumpMaterialList\n");
  EXPECT_EQ(readFile("Logs/materialList.con"), first);
  EXPECT_EQ(manager().getEffectTemplate(21, 11, 0.3f), g_objectTemplateManager->findTemplate("e_hitSparks"));
  EXPECT_EQ(manager().getEffectTemplate(21, 11, 0.9f), g_objectTemplateManager->findTemplate("e_shellPenetration"));
  // A bullet (material 20) striking a soldier (material 12).
  EXPECT_EQ(manager().getEffectTemplate(20, 12, 1.0f), g_objectTemplateManager->findTemplate("e_hitBlood"));
}

TEST_F(MaterialTest, EmptyManagerDumpsAnEmptyFile) {
  manager().dumpMaterialList();
  EXPECT_EQ(readFile("Logs/materialList.con"), "");
}

}  // namespace
}  // namespace orka::tes2::tool::test
