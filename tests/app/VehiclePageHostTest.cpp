// The vehicle page's view of game objects made from template scripts: the
// engine search down a real object tree and the engine template's heat bar.
#include "app/VehiclePageHost.h"

#include <gtest/gtest.h>

#include "engine/world/IObject.h"
#include "engine/core/ClassManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplateManager.h"
#include "engine/world/physics/EngineTypes.h"
#include "engine/world/physics/VehiclePartsModule.h"
#include "menus/OverheatPage.h"
#include "menus/VehiclePage.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/Player.h"
#include "engine/net/Networkable.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "tests/app/RecordingFont.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using tes2::world::IObject;

// A truck whose engine is a grandchild; a deeper engine hangs under the cargo,
// which comes first.
const char* const c_truckScript =
    "ObjectTemplate.create Bundle Truck\n"
    "ObjectTemplate.addTemplate Cargo\n"
    "ObjectTemplate.addTemplate Hull\n"
    "ObjectTemplate.create Bundle Cargo\n"
    "ObjectTemplate.addTemplate Box\n"
    "ObjectTemplate.create Bundle Box\n"
    "ObjectTemplate.addTemplate SpareEngine\n"
    "ObjectTemplate.create Engine SpareEngine\n"
    "ObjectTemplate.create Bundle Hull\n"
    "ObjectTemplate.addTemplate TruckEngine\n"
    "ObjectTemplate.create Engine TruckEngine\n"
    "ObjectTemplate.heatIncrement 0.2\n"
    "ObjectTemplate.setHeatBarType G\n"
    "ObjectTemplate.inverseHeatBar 1\n";

class VehiclePageHostTest : public TemplateScriptWorld {
 protected:
  // The engine parts' module in the registry; its commands go in once per run.
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    tes2::IModule* module = tes2::world::createVehiclePartsModule();
    tes2::g_classManager->registerModule(module);
    static bool initialised = false;
    if (!initialised) {
      module->init();
      initialised = true;
    } else {
      tes2::world::g_objectTemplateManager->registerTemplateType(tes2::world::CLSID_EngineTemplate, "Engine");
    }
    module->release();
  }
  void TearDown() override {
    if (m_truck) m_truck->destroy();
    TemplateScriptWorld::TearDown();
  }
  IObject* truck() {
    run(c_truckScript);
    tes2::world::IObjectTemplate* look = find("Truck");
    m_truck = look ? look->createObject() : nullptr;
    return m_truck;
  }

  AppVehiclePageHost host{nullptr};
  IObject* m_truck = nullptr;
};

TEST_F(VehiclePageHostTest, TheGrandchildEngineWithAGreenInvertedBar) {
  IObject* root = truck();
  ASSERT_NE(root, nullptr);
  VehiclePageLinks links;
  links.host = &host;
  VehiclePage page{nullptr, nullptr, nullptr, links};
  IObject* engine = page.findEngine(root);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->getTemplate()->getName(), "TruckEngine");
  VehicleEngineHeat heat;
  ASSERT_TRUE(host.readEngineHeat(engine, heat));
  EXPECT_EQ(heat.heatBarType, 5);
  EXPECT_TRUE(heat.inverseHeatBar);
  EXPECT_FLOAT_EQ(heat.heatIncrement, 0.2f);
  EXPECT_FALSE(host.readEngineHeat(root, heat));
  // A plain bundle is nothing a player controls: the frame leaves it alone.
  EXPECT_FALSE(host.isControlObject(root));
  bool control = true;
  VehicleHudTemplate values;
  ASSERT_TRUE(host.readTemplate(root, control, values));
  EXPECT_FALSE(control);
  std::vector<VehicleSeat> seats;
  EXPECT_FALSE(host.readSeats(root, seats));
}

// A network record that carries nothing but its flags.
class FlagsOnlyNetworkable final : public tes2::net::Networkable {
 public:
  void capture(uint32_t&) override {}
  bool write(tes2::net::BitStream&, tes2::net::BaselineBuffer*, uint32_t, int32_t) override { return true; }
  void read(tes2::net::BitStream&, float, bool, tes2::net::BaselineBuffer*) override {}
  uint32_t getMinimumBits() override { return 0; }
};

// A player who drives whatever the test hands him.
class Driver final : public tes2::world::Player {
 public:
  IObject* getVehicle() override { return vehicle; }
  IObject* vehicle = nullptr;
};

// The statistics list reads the first local player's vehicle: the engine part
// found under it gives the engine speed and gear lines, the vehicle's own
// node the motion lines while it moves, and its network record, once it has
// one, the ghost-active line. The vehicle here is an engine part itself (a
// part with a node of its own) with a second engine under it.
TEST_F(VehiclePageHostTest, TheStatisticsShowTheVehiclesEngineAndMotion) {
  run("ObjectTemplate.create Engine Boat\n"
      "ObjectTemplate.addTemplate Deck\n"
      "ObjectTemplate.create Bundle Deck\n"
      "ObjectTemplate.addTemplate BoatEngine\n"
      "ObjectTemplate.create Engine BoatEngine\n");
  tes2::world::IObjectTemplate* boat = find("Boat");
  ASSERT_NE(boat, nullptr);
  m_truck = boat->createObject();
  IObject* root = m_truck;
  ASSERT_NE(root, nullptr);
  VehiclePageLinks links;
  links.host = &host;
  VehiclePage page{nullptr, nullptr, nullptr, links};
  IObject* engine = page.findEngine(root->getFirstChild());
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(engine->getTemplate()->getName(), "BoatEngine");
  auto* engineNode = dynamic_cast<tes2::world::EnginePhysicsNode*>(static_cast<tes2::world::IPhysicsNode*>(
      engine->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode)));
  ASSERT_NE(engineNode, nullptr);
  engineNode->engineSpeed = 0.75f;
  engineNode->gear = 3;
  auto* node = static_cast<tes2::world::IPhysicsNode*>(
      root->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);

  tes2::world::PlayerManager players;
  auto* driver = new Driver();
  driver->setId(7);
  driver->vehicle = root;
  players.addPlayer(driver);
  // An earlier test's start-up may have left the process's own manager here.
  tes2::world::IPlayerManager* const previousPlayers = tes2::world::g_playerManager;
  tes2::world::g_playerManager = &players;
  ks::Setup setup;
  auto* font = new RecordingFont();
  setup.display->font = font;
  setup.localPlayerIds = {7};
  setup.frameTime = 0.1f;
  node->setVelocity({3.0f, 0.0f, 4.0f});
  node->wake();
  setup.display->drawRendererStats();
  EXPECT_EQ(font->at(500, 360), "RPM: 0.750000");
  EXPECT_EQ(font->at(500, 370), "Gear: 3");
  EXPECT_EQ(font->at(500, 400), "posSpeed: 5.000000");
  EXPECT_EQ(font->at(500, 410), "rotSpeed: 0.000000");
  // A node at rest shows no motion lines.
  node->sleep();
  font->drawn.clear();
  setup.display->drawRendererStats();
  EXPECT_EQ(font->at(500, 360), "RPM: 0.750000");
  EXPECT_EQ(font->at(500, 400), "");
  EXPECT_EQ(font->at(500, 460), "") << "no network record, no line";
  auto* record = new FlagsOnlyNetworkable();
  root->setComponent(tes2::world::CINetworkable, record);
  record->release();
  font->drawn.clear();
  setup.display->drawRendererStats();
  EXPECT_EQ(font->at(500, 460), "ghostActive: 1");
  record->setActive(false);
  font->drawn.clear();
  setup.display->drawRendererStats();
  EXPECT_EQ(font->at(500, 460), "ghostActive: 0");
  setup.display->font = nullptr;
  font->release();
  tes2::world::g_playerManager = previousPlayers;
  players.removePlayer(driver);
  driver->release();
}

}  // namespace
}  // namespace orka::ks::test
