// The menu host's map values: the grid reference with and without a combat
// area, the full-screen map switch under water, the hit direction, the
// direction bar's mark, the blink and sonar settings, the minimap placement
// and the turret icon's rotation.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Mat4.h"
#include "game/module/ChatHudAppearance.h"
#include "menus/DirectionBarPage.h"
#include "menus/KsMenu.h"
#include "menus/MapGridReference.h"
#include "menus/PageManagers.h"
#include "menus/SubmarinePage.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus::testing {
namespace {

using tes2::Vec3;

class WorldGame : public FakeGame {
 public:
  void getWorldExtent(float& x, float& z) override { x = z = extent; }
  bool getActiveCombatArea(float& x0, float& z0, float& width, float& depth) override {
    if (!area) return false;
    x0 = areaX, z0 = areaZ, width = areaWidth, depth = areaDepth;
    return true;
  }
  float extent = 4096.0f;
  bool area = false;
  float areaX = 0.0f, areaZ = 0.0f, areaWidth = 0.0f, areaDepth = 0.0f;
};

// A boat deeper than its periscope can reach.
class DivingBoat : public ks::IHudSubmarine {
 public:
  Vec3 getRightAxis() override { return {1.0f, 0.0f, 0.0f}; }
  Vec3 getForwardAxis() override { return {0.0f, 0.0f, 1.0f}; }
  Vec3 getPosition() override { return {}; }
  float getDepth() override { return depth; }
  float getOxygenLevel() override { return 1.0f; }
  const ks::SubmarineTemplateValues* getSubmarineValues() override { return &values; }
  bool getDiveSetting(float&) override { return false; }
  float depth = 0.0f;
  ks::SubmarineTemplateValues values{5.0f, 50.0f, 0.0f, 0.0f};
};

// The vehicle page's sub-pages, real; the rest does nothing.
class BoatPage : public ks::HudPage, public IVehiclePage {
 public:
  void onEnterVehicle(tes2::world::IObject*, bool) override {}
  void onExitVehicle(tes2::world::IObject*, bool) override {}
  bool registerData() override { return true; }
  void onSeatKey() override {}
  void setHitPoints(float, float) override {}
  void setCrossHairValue(int32_t) override {}
  bool flagAmmoPage() override { return false; }
  ks::DirectionBarPage* getDirectionBarPage() override { return &bar; }
  ks::SubmarinePage* getSubmarinePage() override { return &submarine; }
  ks::SubmarinePage submarine{nullptr};
  ks::DirectionBarPage bar;
};

class BoatPages : public IInGamePageFactory {
 public:
  std::unique_ptr<IVehiclePage> createVehiclePage(IAmmoPage*, ICrossHairPage*, IHudPage*) override {
    auto page = std::make_unique<BoatPage>();
    made = page.get();
    return page;
  }
  BoatPage* made = nullptr;
};

class MapGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KsMenuLinks links;
    links.application = &app;
    links.game = &game;
    links.inGamePages = &pages;
    const auto files = compileTestMenus();
    links.createSystem = [files]() {
      auto* made = new TestSystem();
      made->files = files;
      return made;
    };
    links.createHudNode = [](glyx::System&, KsMenu&) { return std::unique_ptr<IKsHudNode>(new FakeHud()); };
    host = std::make_unique<KsMenu>(links);
    ASSERT_NE(pages.made, nullptr);
  }
  void TearDown() override { host.reset(); }

  std::string grid(float x, float z) { return host->getMapGridReference(x, 100.0f, z).text; }

  FakeApplication app;
  WorldGame game;
  BoatPages pages;
  std::unique_ptr<KsMenu> host;
};

TEST_F(MapGridTest, LettersRunAlongXAndNumbersFromTheHighZEdge) {
  const struct {
    float x, z;
    const char* letter;
    const char* number;
  } cases[] = {
      {0.0f, 4096.0f, "A", "1"}, {512.0f, 3584.0f, "A", "1"}, {512.5f, 3583.0f, "B", "2"},
      {4096.0f, 0.0f, "H", "8"}, {600.0f, 3000.0f, "B", "3"},
      // Beyond the map on an axis that part stays empty.
      {5000.0f, 3000.0f, "", "3"}, {600.0f, -1.0f, "B", ""},
  };
  for (const auto& c : cases) {
    const MapGridReference reference = host->getMapGridReference(c.x, 0.0f, c.z);
    EXPECT_EQ(reference.letter, c.letter) << c.x << " " << c.z;
    EXPECT_EQ(reference.number, c.number) << c.x << " " << c.z;
    EXPECT_EQ(reference.text, std::string(c.letter) + c.number);
  }
  EXPECT_EQ(grid(600.0f, 3000.0f), "B3");
  EXPECT_EQ(gridLetters()[7], "H");
}

TEST_F(MapGridTest, ACombatAreaIsStretchedOverTheWholeMap) {
  game.area = true;
  game.areaX = 1000.0f, game.areaZ = 500.0f, game.areaWidth = 2048.0f, game.areaDepth = 1024.0f;
  const struct {
    float x, z;
    const char* text;
  } cases[] = {
      {2024.0f, 1524.0f, "D1"},  // x' 2048, z' 4096
      {2025.0f, 500.0f, "E8"},   // x' 2050, z' 0
      {1000.0f, 1012.0f, "A4"},  // z' 2048: the number 4
      {3048.0f, 1000.0f, "H5"},  // x' 4096
      {3100.0f, 1000.0f, "5"},  // beyond the area's far side
  };
  for (const auto& c : cases) EXPECT_EQ(grid(c.x, c.z), c.text) << c.x << " " << c.z;
  // An area without width cannot be stretched: the map itself counts.
  game.areaWidth = 0.0f;
  EXPECT_EQ(grid(600.0f, 3000.0f), "B3");
}

TEST_F(MapGridTest, TheFullScreenMapStaysOpenWhileTheBoatIsBelowPeriscopeDepth) {
  host->toggleFullscreenMap();
  EXPECT_TRUE(host->getFullscreenMap());
  host->toggleFullscreenMap();
  EXPECT_FALSE(host->getFullscreenMap());

  DivingBoat boat;
  boat.depth = 12.0f;
  pages.made->submarine.updateFromVehicle(boat, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(pages.made->submarine.isShowDepthHud());
  for (int i = 0; i < 3; ++i) {
    host->toggleFullscreenMap();
    EXPECT_TRUE(host->getFullscreenMap()) << i;
  }
  // Surfaced past the depth it went under at, the switch flips again.
  boat.depth = 2.0f;
  pages.made->submarine.updateFromVehicle(boat, {0.0f, 0.0f, 1.0f});
  host->toggleFullscreenMap();
  EXPECT_FALSE(host->getFullscreenMap());
}

TEST_F(MapGridTest, HitDirectionKeepsTheLowByteAndAnswersAlpha) {
  EXPECT_EQ(host->setHitFromDirection(0x1207, 0.25f), 0.25f);
  EXPECT_EQ(host->hitFromDir, 7);
  EXPECT_EQ(host->hitFromDirAlpha, 0.25f);
  host->setHitFromDirection(-1, 1.0f);
  EXPECT_EQ(host->hitFromDir, 255);
}

TEST_F(MapGridTest, MarkingTheDirectionBarKeepsTheAimOfTheShot) {
  ks::DirectionBarPage& bar = pages.made->bar;
  bar.setBar(40.0f, 200.0f, 128.0f);
  host->markDirectionBar();
  bar.setBar(60.0f, 10.0f, 128.0f);
  EXPECT_EQ(bar.getOldDirectionBarX(), 40.0f);
  EXPECT_EQ(bar.getOldDirectionBarY(), 200.0f);
}

TEST_F(MapGridTest, BlinkAndSonarSettingsGoWhereTheConsoleKeepsThem) {
  ks::ChatHudAppearance look;
  host->hudAppearance = &look;
  host->setCameraBlink(0.2f, 0.8f);
  host->setPlayerBlink(0.3f, 1.5f);
  host->setSonarRotationSpeed(0.5f);
  EXPECT_EQ(look.cameraBlink[0], 0.2f);
  EXPECT_EQ(look.cameraBlink[1], 0.8f);
  EXPECT_EQ(look.playerBlink[0], 0.3f);
  EXPECT_EQ(look.playerBlink[1], 1.5f);
  EXPECT_EQ(look.sonarRotationSpeed, 0.5f);
  EXPECT_EQ(look.sonarRotationSpeedByPi, 0.5f / 3.1415927f);
}

TEST_F(MapGridTest, MinimapPlacementUsesTheWorldOrTheCombatArea) {
  KsMenu::MinimapPlacement placed = host->placeMinimap({1024.0f, 30.0f, 2048.0f}, {1.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(placed.u, 0.25f);
  EXPECT_FLOAT_EQ(placed.v, -0.5f);
  EXPECT_FLOAT_EQ(placed.heading, static_cast<float>(M_PI / 2));
  game.area = true;
  game.areaX = 1000.0f, game.areaZ = 500.0f, game.areaWidth = 2000.0f, game.areaDepth = 1000.0f;
  placed = host->placeMinimap({1500.0f, 0.0f, 750.0f}, {0.0f, -1.0f, -1.0f});
  EXPECT_FLOAT_EQ(placed.u, 0.25f);
  EXPECT_FLOAT_EQ(placed.v, -0.25f);
  EXPECT_FLOAT_EQ(placed.heading, static_cast<float>(M_PI));
}

TEST_F(MapGridTest, TheTurretIconTurnsWithTheViewAgainstTheHull) {
  // A hull turned 90 degrees: right is -z, forward is +x.
  const tes2::Mat4 hull({0.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
                        {0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(host->setTurretIconRotation(hull, {1.0f, 0.0f, 0.0f}), 0.0f);
  EXPECT_FLOAT_EQ(host->setTurretIconRotation(hull, {0.0f, 0.0f, -1.0f}), static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(host->iconLookRotation, static_cast<float>(M_PI / 2));
}

}  // namespace
}  // namespace orka::menus::testing
