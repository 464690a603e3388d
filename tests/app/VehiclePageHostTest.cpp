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

}  // namespace
}  // namespace orka::ks::test
