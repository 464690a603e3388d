// What a player's death does to what his soldier carries (the flag he holds
// falls, an object fastened to the soldier goes with a death away from his
// body), the carrier of an enemy flag at his base, and the notice the server
// gives a soldier of this process.
#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "game/objects/IItemHolder.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/templates/FlagTemplate.h"
#include "tests/game/server/ServerLevel.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

class DeathRules : public ServerLevel {
 protected:
  // A new living soldier for the player: a death leaves him in his camera,
  // and a body hidden in a vehicle goes with the exit.
  void freshSoldier() {
    IObject* body = spawn("USSoldier", soldierStart());
    ASSERT_NE(body, nullptr);
    soldier = soldierObjectOf(body);
    player->setAlive(true);
    server->enterVehicle(player, body, true, false);
    ASSERT_EQ(player->getDefaultVehicle(), body);
  }
  IObject* carriedFlag() {
    auto* holder = static_cast<IItemHolder*>(soldier->queryInterface(IID_IItemHolder));
    return holder ? holder->getItem(c_flagItemIndex) : nullptr;
  }
};

// The flag a player picked up marks him as its carrier, and his death drops
// it where he fell. A flag in the slot without the mark (neither carried nor
// tagged) stays where it is.
TEST_F(DeathRules, ACarriersDeathDropsTheFlagHeHolds) {
  run("ObjectTemplate.create Flag RedFlag\n");
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked);
    freshSoldier();
    IObject* flag = spawn("RedFlag", soldierStart() + tes2::Vec3{0.0f, 0.0f, 1.0f});
    ASSERT_NE(flag, nullptr);
    server->pickUpItem(flag, player, soldier);
    ASSERT_EQ(carriedFlag(), flag);
    EXPECT_TRUE(player->carriesFlag());
    if (!marked) player->setCarriesFlag(false);

    ASSERT_TRUE(server->onPlayerDeath(player, false));
    EXPECT_EQ(carriedFlag(), marked ? nullptr : flag);
    EXPECT_FALSE(player->carriesFlag());
  }
  // The tagged player's flag falls too.
  freshSoldier();
  IObject* flag = spawn("RedFlag", soldierStart() + tes2::Vec3{0.0f, 0.0f, 1.0f});
  server->pickUpItem(flag, player, soldier);
  ASSERT_EQ(carriedFlag(), flag);
  player->setCarriesFlag(false);
  player->setTagMark(true);
  ASSERT_TRUE(server->onPlayerDeath(player, false));
  EXPECT_EQ(carriedFlag(), nullptr);
}

// The game's player is the flag's carrier from its pick-up: brought alive
// into his own team's base while the base holds its flag, the enemy flag is
// captured (the score event logged, the flag his no more).
TEST_F(DeathRules, ACarrierAtHisBaseCapturesTheEnemyFlag) {
  run("ObjectTemplate.create Flag AxisFlag\nObjectTemplate.radius 2\nObjectTemplate.timeToReSpawn 10\n"
      "ObjectTemplate.create Flag AlliedFlag\nObjectTemplate.radius 2\nObjectTemplate.timeToReSpawn 10\n"
      "ObjectTemplate.create FlagBase AlliedBase\nObjectTemplate.team 2\nObjectTemplate.radius 5\n"
      "ObjectTemplate.flagTemplate AlliedFlag\nObjectTemplate.setFlagLocation 0/0/20 0/0/0\n");
  ASSERT_EQ(player->getTeam(), 2);
  player->setAlive(true);
  IObject* enemyFlag = spawn("AxisFlag", soldierStart() + tes2::Vec3{0.0f, 0.0f, 1.0f});
  ASSERT_NE(enemyFlag, nullptr);
  server->pickUpItem(enemyFlag, player, soldier);
  ASSERT_EQ(carriedFlag(), enemyFlag);
  ASSERT_TRUE(player->carriesFlag());
  log.events.clear();
  ASSERT_NE(spawn("AlliedBase", soldierStart() + tes2::Vec3{0.0f, 0.0f, 2.0f}), nullptr);
  step(3);
  EXPECT_EQ(carriedFlag(), nullptr);
  EXPECT_FALSE(player->carriesFlag());
  int capturesLogged = 0;
  for (const LoggedEvent& event : log.events)
    if (event.name == "scoreEvent" && event.player == player && !event.params.empty() &&
        event.params[0] == "score_type=FlagCapture")
      ++capturesLogged;
  EXPECT_EQ(capturesLogged, 1);
}

// The attachment is cleared at every death; the object goes only when the
// player died away from his soldier (in a vehicle), never when it is what
// he controls.
TEST_F(DeathRules, AnAttachedObjectGoesWithADeathInAVehicle) {
  run("ObjectTemplate.create Item Crate\n");
  replicate("Jeep", "VehicleInfo", 2.0f);
  const struct {
    const char* name;
    bool inVehicle;
    bool attachVehicle;
    bool destroyed;
  } cases[] = {
      {"on foot", false, false, false},
      {"in a jeep", true, false, true},
      {"fastened to the jeep he drives", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSoldier();
    IObject* jeep = spawn("Jeep", soldierStart() + tes2::Vec3{10.0f, 0.0f, 0.0f});
    IObject* crate = spawn("Crate", soldierStart() + tes2::Vec3{-10.0f, 0.0f, 0.0f});
    ASSERT_NE(jeep, nullptr);
    ASSERT_NE(crate, nullptr);
    IObject* attached = c.attachVehicle ? jeep : crate;
    const int32_t attachedId = attached->getId();
    if (c.inVehicle) {
      ASSERT_TRUE(server->enterVehicle(player, jeep, false, false));
      ASSERT_EQ(player->getVehicle(), jeep);
    }
    soldier->setAttachedObjectId(attachedId);
    ASSERT_EQ(soldier->getAttachedObject(), attached);

    ASSERT_TRUE(server->onPlayerDeath(player, false));
    if (!c.inVehicle) {
      EXPECT_EQ(soldier->getAttachedObjectId(), -1);
    }
    soldier = nullptr;
    step(2);
    EXPECT_EQ(g_objectManager->findRegisteredObject(attachedId) == nullptr, c.destroyed);
  }
}

// A soldier notice (view event 0) reaches a player of this process, a
// listen server's host, through his own soldier: its notify player (26)
// plays. Other kinds play nothing there.
class TriggerRecorder final : public ISoldierSound {
 public:
  void playTrigger(IObject* soldier, int32_t trigger) override { played.emplace_back(soldier, trigger); }
  std::vector<std::pair<IObject*, int32_t>> played;
};

TEST_F(DeathRules, ASoldierNoticeForTheHostPlaysOnHisSoldier) {
  TriggerRecorder sound;
  ISoldierSound* const saved = g_soldierSound.get();
  g_soldierSound = &sound;
  player->setRemote(false);
  IObject* body = player->getDefaultVehicle();
  ASSERT_EQ(soldierObjectOf(body), soldier);
  server->playerViewEvent(2, player);
  EXPECT_TRUE(sound.played.empty());
  server->playerViewEvent(0, player);
  EXPECT_EQ(sound.played, (std::vector<std::pair<IObject*, int32_t>>{{body, 26}}));
  player->setRemote(true);
  g_soldierSound = saved;
}

}  // namespace
}  // namespace orka::ks::test
