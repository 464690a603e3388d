// The game's player apart from its ghost: ids, names, teams, the calls for
// medic and repairs, statistics maps and the script lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/MemoryStream.h"
#include "engine/net/Networkable.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/Player.h"
#include "game/players/KsPlayer.h"
#include "tests/engine/tool/ControlledObject.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

KsPlayer* makePlayer() { return static_cast<KsPlayer*>(createKsPlayer(IID_IPlayer, nullptr)); }

struct Players : ::testing::Test {
  Players() {
    g_playerManager = manager;
    registerKsPlayerClass();
  }
  ~Players() override {
    g_playerManager = nullptr;
    for (KsPlayer* p : made) {
      manager->removePlayer(p);
      p->release();
    }
    manager->release();
  }
  KsPlayer* add(const std::string& name, int32_t id) {
    KsPlayer* p = makePlayer();
    p->setId(id);
    p->setName(name);
    manager->addPlayer(p);
    made.push_back(p);
    return p;
  }
  PlayerManager* manager = new PlayerManager();
  std::vector<KsPlayer*> made;
};

TEST_F(Players, AnswersItsInterfacesAndKeepsItsFirstId) {
  KsPlayer* p = add("Ann", 7);
  p->setId(9);
  EXPECT_EQ(p->getId(), 7);
  EXPECT_EQ(p->getClassId(), CLSID_KsPlayer);
  EXPECT_EQ(p->queryInterface(IID_IPlayer), static_cast<IPlayer*>(p));
  EXPECT_NE(p->queryInterface(tes2::IID_IScriptWriter), nullptr);
  EXPECT_NE(p->queryInterface(1477861374), nullptr);
  EXPECT_EQ(p->queryInterface(12345), nullptr);
  EXPECT_EQ(manager->getPlayerClassName(CLSID_KsPlayer), "KsPlayer");
}

TEST_F(Players, RenameToANameTakenInAnotherCaseChangesNothing) {
  add("Ann", 1);
  KsPlayer* bob = add("Bob", 2);
  bob->setName("ANN");
  EXPECT_EQ(bob->getName(), "Bob");
  bob->setName("Carl");
  EXPECT_EQ(bob->getName(), "Carl");
  EXPECT_EQ(manager->findPlayerByName("carl"), bob);
}

TEST_F(Players, TeamChangeClearsTheSpawnGroup) {
  KsPlayer* p = add("Ann", 1);
  p->setTeam(1);
  p->setSpawnGroup(4);
  p->setTeam(1);
  EXPECT_EQ(p->getSpawnGroup(), 4);
  p->setTeam(2);
  EXPECT_EQ(p->getSpawnGroup(), 0);
}

TEST_F(Players, MedicCallCountsOnlyForTheLocalPlayersTeam) {
  auto* game = new tes2::tool::test::FakeGame();
  g_game = game;
  KsPlayer* caller = add("Ann", 1);
  caller->setTeam(2);
  caller->setTimedIndicator1(true);  // no local player: a dedicated server
  EXPECT_FALSE(caller->needsMedic());

  KsPlayer* local = add("Me", 2);
  local->setTeam(1);
  manager->setLocalPlayer(local);
  caller->setTimedIndicator1(true);
  EXPECT_FALSE(caller->needsMedic());
  local->setTeam(2);
  caller->setTimedIndicator1(true);
  caller->setTimedIndicator2(true);
  EXPECT_TRUE(caller->needsMedic());
  EXPECT_TRUE(caller->needsRepairs());
  caller->setTimedIndicator1(false);
  EXPECT_FALSE(caller->needsMedic());
  EXPECT_EQ(caller->needsMedicTime(), 0.0);
  g_game = nullptr;
  game->release();
}

TEST_F(Players, StatisticsMapsAndRoundReset) {
  KsPlayer* p = add("Ann", 1);
  p->addBulletFired(30);
  p->addBulletFired(30);
  p->addVehicleDestroyed(12);
  p->roundStats().kills = 3;
  p->debugStats();
  EXPECT_EQ(p->roundTemplateStats().bulletsFired.at(30), 2);
  EXPECT_EQ(p->roundTemplateStats().bulletsGivingDamage.at(30), 0);
  p->setTimeOutside(4.0f);
  p->resetRoundStats();
  EXPECT_TRUE(p->roundTemplateStats().bulletsFired.empty());
  EXPECT_EQ(p->getKills(), 0);
  EXPECT_EQ(p->getTimeOutside(), 0.0f);
  EXPECT_EQ(p->totalTemplateStats().bulletsFired.at(30), 2);
  EXPECT_EQ(p->totalTemplateStats().vehiclesDestroyed.at(12), 1);
}

TEST_F(Players, NotificationCountsDownToZero) {
  KsPlayer* p = add("Ann", 1);
  p->setNotificationTimer(1.0f);
  p->countDownNotification(0.4f);
  EXPECT_FLOAT_EQ(p->getNotificationTimer(), 0.6f);
  p->countDownNotification(1.0f);
  EXPECT_EQ(p->getNotificationTimer(), 0.0f);
}

TEST_F(Players, ScriptOfAHumanNetworkPlayer) {
  KsPlayer* p = add("Ann", 1);
  p->setAttributes(c_isNetwork);
  auto* writer = static_cast<tes2::IScriptWriter*>(p->queryInterface(tes2::IID_IScriptWriter));
  ASSERT_NE(writer, nullptr);
  auto* out = new tes2::io::MemoryStream();
  ASSERT_TRUE(writer->writeScript(static_cast<tes2::io::IMemoryStream*>(out)));
  out->seek(tes2::io::SOBegin, 0);
  std::string text(out->bytesLeft(), '\0');
  out->read(text.data(), static_cast<uint32_t>(text.size()));
  EXPECT_EQ(text, "KsPlayer.create KsPlayer \"Ann\"\nKsPlayer.isNetwork 1\n");
  out->release();
}

TEST_F(Players, VehicleHitPointsWithoutAVehicle) {
  KsPlayer* p = add("Ann", 1);
  EXPECT_EQ(p->getVehicleHitPoints(), -1.0f);
  EXPECT_TRUE(p->setVehicle(nullptr, -1));
  EXPECT_EQ(p->getVehicle(), nullptr);
}

}  // namespace
}  // namespace orka::ks::test

namespace orka::ks::test {
namespace {

// A replicated part that only carries the controlling player's id.
class IdOnlyNetworkable final : public tes2::net::Networkable {
 public:
  void capture(uint32_t&) override {}
  bool write(tes2::net::BitStream&, tes2::net::BaselineBuffer*, uint32_t, int32_t) override { return true; }
  void read(tes2::net::BitStream&, float, bool, tes2::net::BaselineBuffer*) override {}
  uint32_t getMinimumBits() override { return 0; }
};

struct Control : Players {
  Control() {
    for (auto* object : {vehicle, other}) {
      auto* n = new IdOnlyNetworkable();
      object->setComponent(tes2::world::CINetworkable, n);
      n->release();
    }
  }
  ~Control() override {
    vehicle->release();
    other->release();
  }
  tes2::net::Networkable* ghostOf(IObject* o) { return tes2::net::networkableOf(o); }
  // The object pools come with the world's classes.
  tes2::world::test::WorldEnvironment world;
  tes2::tool::test::Controlled* vehicle = new tes2::tool::test::Controlled();
  tes2::tool::test::Controlled* other = new tes2::tool::test::Controlled();
};

TEST_F(Control, ControlledObjectsCarryThePlayersIdUntilHeLeaves) {
  KsPlayer* p = add("Ann", 7);
  ASSERT_NE(ghostOf(vehicle), nullptr);
  EXPECT_TRUE(p->setVehicle(vehicle, 0));
  EXPECT_EQ(p->getVehicle(), vehicle);
  EXPECT_EQ(p->getInputTarget(), static_cast<tes2::world::IPlayerControlObject*>(vehicle));
  EXPECT_EQ(ghostOf(vehicle)->getPlayerId(), 7);

  EXPECT_TRUE(p->setVehicle(other, 1));
  EXPECT_EQ(ghostOf(vehicle)->getPlayerId(), -1);
  EXPECT_EQ(ghostOf(other)->getPlayerId(), 7);
  EXPECT_EQ(p->getInputId(), 1);

  EXPECT_TRUE(p->setVehicle(nullptr, -1));
  EXPECT_EQ(p->getVehicle(), nullptr);
  EXPECT_EQ(p->getInputTarget(), nullptr);
  EXPECT_EQ(ghostOf(other)->getPlayerId(), -1);
}

}  // namespace
}  // namespace orka::ks::test
