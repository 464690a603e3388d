// The sample level's object scripts in a world of the game's template kinds:
// every template line is a known command with fitting arguments, and the
// soldiers, their kits, the rifle and the vehicles come out as the level
// needs them. (The geometry lines belong to the geometry module, which this
// world leaves out; the program test loads them.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/effects/EffectModule.h"
#include "engine/world/LodObject.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/physics/VehiclePartsModule.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::test {
namespace {

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/Levels/Harbour/objects/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The world with the vehicle parts (engines, springs) the vehicles are built
// of, the LOD selectors the soldiers' collision bodies hang under and the
// effects the weapons show; the modules' commands and constants go in once a run.
class SampleLevelScripts : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    for (tes2::IModule* module : {tes2::world::createVehiclePartsModule(), tes2::world::createLodModule(),
                                  tes2::effects::createEffectModule()}) {
      tes2::g_classManager->registerModule(module);
      module->init();
      module->release();
    }
  }
  void TearDown() override {
    TemplateScriptWorld::TearDown();
    tes2::effects::releaseEffectPools();
  }
};

TEST_F(SampleLevelScripts, EveryTemplateLineIsTakenAndTheTemplatesComeOut) {
  for (const char* file : {"Arms.con", "Buildings.con", "Players.con", "Trees.con", "Vehicles.con"}) {
    std::istringstream lines(fileText(file));
    ASSERT_FALSE(fileText(file).empty()) << file;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("ObjectTemplate.", 0) != 0 && line.rfind("LodSelectorTemplate.", 0) != 0) continue;
      const std::string out = run(line + "\n");
      EXPECT_EQ(out.find("Unknown object or method"), std::string::npos) << file << ": " << line;
      EXPECT_EQ(out.find("Wrong"), std::string::npos) << file << ": " << line << "\n" << out;
      EXPECT_EQ(out.find("rror"), std::string::npos) << file << ": " << line << "\n" << out;
    }
  }
  for (const char* name : {"GermanSoldier", "USSoldier"}) {
    auto* soldier = dynamic_cast<tes2::world::SimpleObjectTemplate*>(find(name));
    ASSERT_NE(soldier, nullptr) << name;
    EXPECT_TRUE(soldier->hasArmor) << name;
    EXPECT_EQ(soldier->maxHitPoints, 100u) << name;
  }
  for (const char* name : {"Rifle", "Bullet", "AxisRiflemanKit", "AxisMedicKit", "AlliedRiflemanKit", "AlliedMedicKit",
                           "Jeep", "Tank", "TankCannon", "Pine", "House", "Wall", "AxisJeepSpawner", "AlliedTankSpawner",
                           "MuzzleFlash", "MuzzleFlashEmitter", "MuzzleFlashSprites"})
    EXPECT_NE(find(name), nullptr) << name;
  EXPECT_NE(script("Rifle").find("projectileTemplate Bullet"), std::string::npos) << script("Rifle");
  EXPECT_NE(script("Rifle").find("addTemplate MuzzleFlash"), std::string::npos) << script("Rifle");
}

}  // namespace
}  // namespace orka::ks::test
