#include <string>

#include <gtest/gtest.h>

#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/GameObjectServices.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

class EntryPointTest : public DepotWorld {
 protected:
  void SetUp() override {
    DepotWorld::SetUp();
    // Collision objects, so the grid's sphere queries find them.
    static_cast<SimpleObjectTemplate*>(makeTemplate("PlayerControlObject", "jeep"))->setPhysicsBit(PBCollision, true);
    makeTemplate("EntryPoint", "door");
  }
  void TearDown() override {
    g_editorActive = false;
    DepotWorld::TearDown();
  }
  // A vehicle of the team whose entry point lies 2.5 m from the origin.
  UnitImpl* vehicle(int32_t team, float entryRadius, float x = 2.5f) {
    static_cast<EntryPointTemplate*>(g_objectTemplateManager->findTemplate("door"))->entryRadius = entryRadius;
    UnitImpl* v = unit("jeep", {x, 0, 0}, team);
    IObject* door = object("door", {x, 0, 0});
    v->addChild(door);
    door->setRelativePosition({});
    g_objectManager->updateGrid();
    return v;
  }
};

struct EntryCase {
  int32_t mode;
  float entryRadius;
  int32_t vehicleTeam;
  int32_t searchTeam;
  bool found;
};

class EntryCaseTest : public EntryPointTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryCaseTest, FindsAFreeEntryByModeRadiusAndTeam) {
  const EntryCase& c = GetParam();
  UnitImpl* v = vehicle(c.vehicleTeam, c.entryRadius);
  EXPECT_EQ(findEntryPointNear({}, c.searchTeam, 3.0f, c.mode), c.found ? &v->control : nullptr);
}

INSTANTIATE_TEST_SUITE_P(EntryPoint2_5mAway, EntryCaseTest,
                         ::testing::Values(EntryCase{0, 1.0f, 1, 1, true},   // mode 0: the search radius
                                           EntryCase{1, 2.4f, 1, 1, false},  // mode 1: the entry point's radius
                                           EntryCase{1, 2.6f, 1, 1, true},
                                           EntryCase{0, 3.0f, 2, 1, false},  // never the other team's
                                           EntryCase{0, 3.0f, 0, 1, true},   // no team: anyone's
                                           EntryCase{2, 3.0f, 1, 1, false}),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(EntryPointTest, NothingWhileTheEditorIsActive) {
  UnitImpl* v = vehicle(1, 3.0f);
  g_editorActive = true;
  EXPECT_EQ(findEntryPointNear({}, 1, 3.0f, 0), nullptr);
  EXPECT_EQ(getVehicleEntryIfNear(v, {}, 15.0f, false), nullptr);
  g_editorActive = false;
  EXPECT_EQ(findEntryPointNear({}, 1, 3.0f, 0), &v->control);
}

TEST_F(EntryPointTest, ATakenEntryOfAnyTeamIsReportedButNotReturned) {
  UnitImpl* v = vehicle(2, 3.0f);
  KsTestPlayer* driver = player(2, nullptr);
  v->control.setPlayer(driver, true);
  IPlayerControlObject* taken = nullptr;
  EXPECT_EQ(findEntryPointNear({}, 1, 3.0f, 0, &taken), nullptr);
  EXPECT_EQ(taken, &v->control);
}

TEST_F(EntryPointTest, FindsTheEntryPointPartAndAVehicleWithinReach) {
  UnitImpl* v = vehicle(1, 3.0f);
  ASSERT_NE(findEntryPointPart(v), nullptr);
  EXPECT_EQ(templateClassOf(findEntryPointPart(v)), CLSID_EntryPointTemplate);
  auto* armored = static_cast<SimpleObjectTemplate*>(g_objectTemplateManager->findTemplate("jeep"));
  armored->hasArmor = true;
  UnitImpl* tank = vehicle(1, 3.0f, 10.0f);
  EXPECT_EQ(getVehicleEntryIfNear(tank, {}, 15.0f, false), &tank->control);
  EXPECT_EQ(getVehicleEntryIfNear(tank, {}, 9.0f, false), nullptr);
  EXPECT_EQ(getVehicleEntryIfNear(tank, {7.5f, 0, 0}, 15.0f, true), &tank->control);
}

TEST_F(EntryPointTest, CollectWeaponsTakesFireArmsButNotThoseOfInnerControlObjects) {
  UnitImpl* v = unit("jeep", {});
  FireArmImpl* direct = fireArm(v, 1);
  makeTemplate("Bundle", "turret");
  IObject* turret = object("turret", {});
  FireArmImpl* mounted = fireArm(v, 2);
  UnitImpl* seat = unit("jeep", {});
  FireArmImpl* seatGun = fireArm(seat, 3);
  v->addChild(direct);
  v->addChild(turret);
  turret->addChild(mounted);
  v->addChild(seat);
  seat->addChild(seatGun);
  collectWeapons(v, &v->control);
  EXPECT_EQ(v->control.getWeapons(), (std::vector<IObject*>{direct, mounted}));
}

}  // namespace
}  // namespace orka::ks::test
