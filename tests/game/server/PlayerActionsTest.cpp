// The use key on the server: entering a vehicle near the player, the one
// second between uses, and which team's vehicles a player may take.
#include <gtest/gtest.h>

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
    makeTemplate("SimpleObject", "walker");
    server = new UseServer();
    player = new KsPlayer();
    player->setId(3);
    player->setTeam(1);
    // A player without soldier walks in whatever he controls.
    player->setVehicle(object("walker", {}), -1);
  }
  void TearDown() override {
    player->setVehicle(nullptr, -1);
    player->release();
    server->release();
    DepotWorld::TearDown();
  }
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

TEST_F(PlayerActionsTest, OnlyOwnTeamAndNeutralVehiclesAreEntered) {
  struct Case {
    int32_t vehicleTeam;
    bool entered;
  };
  for (const Case c : {Case{2, false}, Case{0, true}, Case{1, true}}) {
    SCOPED_TRACE(c.vehicleTeam);
    server->entered.clear();
    player->setLastUseTime(-100.0f);
    player->setVehicle(object("walker", {}), -1);
    UnitImpl* jeep = vehicle(c.vehicleTeam);
    server->useRequest(player, false);
    EXPECT_EQ(server->entered, c.entered ? std::vector<IObject*>{jeep} : std::vector<IObject*>{});
    // Out of reach for the next case.
    jeep->setPosition({500.0f, 0, 0});
    g_objectManager->updateGrid();
  }
}

}  // namespace
}  // namespace orka::ks::test
