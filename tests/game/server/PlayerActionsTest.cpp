// The use key on the server: entering a vehicle near the player, the one
// second between uses, and which team's vehicles a player may take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/InputState.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IObjectManager.h"
#include "game/players/KsPlayer.h"
#include "game/server/GameServer.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

// The vehicle rules are another part of the server: here entering succeeds
// and is recorded, and the clock is the test's.
class UseServer final : public GameServer {
 public:
  using GameServer::enterVehicle;
  bool enterVehicle(IPlayer* player, IObject* vehicle, bool, bool) override {
    entered.push_back(vehicle);
    player->setVehicle(vehicle, -1);
    return true;
  }
  double getGameTime() override { return time; }
  std::vector<IObject*> entered;
  double time = 10.0;
};

class PlayerActionsTest : public DepotWorld {
 protected:
  void SetUp() override {
    DepotWorld::SetUp();
    static_cast<SimpleObjectTemplate*>(makeTemplate("PlayerControlObject", "jeep"))->setPhysicsBit(PBCollision, true);
    makeTemplate("EntryPoint", "door");
    makeTemplate("PlayerControlObject", "walker");
    server = new UseServer();
    player = new KsPlayer();
    player->setId(3);
    player->setTeam(1);
    // A player without soldier walks in whatever he controls.
    player->setVehicle(unit("walker", {}, 1), -1);
    ASSERT_NE(player->getVehicle(), nullptr);
  }
  void TearDown() override {
    player->setVehicle(nullptr, -1);
    player->release();
    server->release();
    DepotWorld::TearDown();
  }
  // A vehicle whose door is 2 m from the player.
  UnitImpl* vehicle(int32_t team) {
    UnitImpl* v = unit("jeep", {2.0f, 0, 0}, team);
    IObject* door = object("door", {2.0f, 0, 0});
    v->addChild(door);
    door->setRelativePosition({});
    g_objectManager->updateGrid();
    return v;
  }
  static tes2::io::PlayerInputState use() {
    tes2::io::PlayerInputState sample;
    sample.setHasInput(tes2::io::c_PIUse, true);
    sample.setInput(tes2::io::c_PIUse, 1.0f);
    return sample;
  }

  UseServer* server = nullptr;
  KsPlayer* player = nullptr;
};

TEST_F(PlayerActionsTest, UsePressedTwiceWithinASecondEntersAndStays) {
  UnitImpl* jeep = vehicle(1);
  server->applyPlayerActions(player, use());
  ASSERT_EQ(server->entered, (std::vector<IObject*>{jeep}));
  EXPECT_EQ(player->getLastUseTime(), 10.0f);
  server->time = 10.5;
  server->applyPlayerActions(player, use());
  EXPECT_EQ(player->getVehicle(), jeep) << "the second press within 1 s does not leave";
  EXPECT_EQ(server->entered.size(), 1u);
}

struct TeamCase {
  int32_t vehicleTeam;
  bool entered;
};

class VehicleTeamTest : public PlayerActionsTest, public ::testing::WithParamInterface<TeamCase> {};

// A player of team 1 next to a vehicle of the case's team.
TEST_P(VehicleTeamTest, OnlyOwnTeamAndNeutralVehiclesAreEntered) {
  UnitImpl* jeep = vehicle(GetParam().vehicleTeam);
  EXPECT_EQ(server->useRequest(player, false), GetParam().entered);
  EXPECT_EQ(server->entered, GetParam().entered ? std::vector<IObject*>{jeep} : std::vector<IObject*>{});
}

INSTANTIATE_TEST_SUITE_P(Teams, VehicleTeamTest,
                         ::testing::Values(TeamCase{2, false}, TeamCase{0, true}, TeamCase{1, true}),
                         [](const ::testing::TestParamInfo<TeamCase>& info) {
                           return "VehicleTeam" + std::to_string(info.param.vehicleTeam);
                         });

}  // namespace
}  // namespace orka::ks::test
