// A client's kit requests on a server with his soldier in the level: the
// new kit replaces the old one, which is destroyed with its parts, not left
// lying; one request a second, and only while the player may change kit.
#include <gtest/gtest.h>

#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/events/ObjectEvents.h"
#include "tests/game/server/ServerLevel.h"

namespace orka::ks::test {
namespace {

class KitExchange : public ServerLevel {
 protected:
  std::string wornKit() {
    tes2::world::IObject* kit = soldier->getCurrentKitObject();
    return kit && kit->getTemplate() ? kit->getTemplate()->getName() : std::string();
  }
  size_t kitsInTheWorld() const { return countOf("AlliedRiflemanKit") + countOf("AlliedMedicKit"); }
  // A vehicle with a place of its own among its parts: it keeps the body of
  // a player who died in it.
  void makeArmedJeep() {
    run("ObjectTemplate.create PlayerControlObject JeepGunner\n"
        "ObjectTemplate.create PlayerControlObject ArmedJeep\n"
        "ObjectTemplate.hasMobilePhysics 1\n"
        "ObjectTemplate.addTemplate JeepGunner\n");
  }
  static tes2::world::IPlayerControlObject* placeOf(tes2::world::IObject* object) {
    return static_cast<tes2::world::IPlayerControlObject*>(
        object->queryInterface(tes2::world::IID_IPlayerControlObject));
  }
};

TEST_F(KitExchange, TheOldKitIsDestroyedOneRequestASecondOnlyWhileTheKitMayChange) {
  // At the spawn screen the kit may change.
  player->setAlive(false);
  client->send(GEKitRequest(0));
  ASSERT_TRUE(until([&] { return wornKit() == "AlliedRiflemanKit"; }));
  const int32_t firstId = soldier->getCurrentKitObject()->getId();
  EXPECT_EQ(countOf("Rifle"), 1u);

  // A second request within the second is dropped.
  client->send(GEKitRequest(1));
  ASSERT_TRUE(until([&] { return server->record(connectionId)->requestsDropped == 1; }));
  EXPECT_EQ(wornKit(), "AlliedRiflemanKit");

  // A second later it is taken: the rifleman's kit and its rifle are gone
  // from the world, not dropped in it.
  s_now += 1.0;
  client->send(GEKitRequest(1));
  ASSERT_TRUE(until([&] { return wornKit() == "AlliedMedicKit"; }));
  step(2);
  EXPECT_EQ(tes2::world::g_objectManager->getObjectById(firstId), nullptr);
  EXPECT_EQ(countOf("AlliedRiflemanKit"), 0u);
  EXPECT_EQ(countOf("Rifle"), 0u);
  EXPECT_EQ(kitsInTheWorld(), 1u);

  // Changing kits every second for a while keeps one kit in the world.
  for (int i = 0; i < 6; ++i) {
    s_now += 1.0;
    const char* next = i % 2 ? "AlliedMedicKit" : "AlliedRiflemanKit";
    client->send(GEKitRequest(uint8_t(i % 2)));
    ASSERT_TRUE(until([&] { return wornKit() == next; })) << i;
    step(2);
    EXPECT_EQ(kitsInTheWorld(), 1u) << i;
  }

  // Alive and at no supply depot: no change.
  player->setAlive(true);
  const std::string worn = wornKit();
  s_now += 1.0;
  client->send(GEKitRequest(worn == "AlliedMedicKit" ? 0 : 1));
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(wornKit(), worn);
  EXPECT_EQ(kitsInTheWorld(), 1u);
}

// A wreck that goes takes the soldier seated in it, or the body its place
// kept, and with him the kit he emptied and the rifle he carried: they are
// nobody's children, so the wreck's tree alone would leave them in the world
// for good. It goes as spent, or cleared from its spawn place by its spawner
// (a soldier killed in a jeep so cleared left his emptied kit carried by
// nobody for the rest of the round).
struct WreckCase {
  const char* name;
  bool diedInIt;
  void (*destroy)(GameServer&, tes2::world::IObject*);
};

class WreckWithASoldier : public KitExchange, public ::testing::WithParamInterface<WreckCase> {};

TEST_P(WreckWithASoldier, TakesHisKitAndWeapons) {
  makeArmedJeep();
  player->setAlive(false);
  client->send(GEKitRequest(0));
  ASSERT_TRUE(until([&] { return wornKit() == "AlliedRiflemanKit"; }));
  player->setAlive(true);
  const char* kind = GetParam().diedInIt ? "ArmedJeep" : "Jeep";
  replicate(kind, "VehicleInfo", 2.0f);
  tes2::world::IObject* jeep = spawn(kind, soldierStart() + tes2::Vec3{10.0f, 0.0f, 0.0f});
  ASSERT_NE(jeep, nullptr);
  ASSERT_TRUE(server->enterVehicle(player, jeep, false, false));
  if (GetParam().diedInIt) {
    ASSERT_TRUE(server->onPlayerDeath(player, false));
    step(2);
    ASSERT_EQ(placeOf(jeep)->getOccupant(), static_cast<tes2::world::IObject*>(soldier));
  }
  ASSERT_EQ(countOf("USSoldier"), 1u);
  ASSERT_EQ(kitsInTheWorld(), 1u);
  ASSERT_EQ(countOf("Rifle"), 1u);
  GetParam().destroy(*server, jeep);
  soldier = nullptr;
  step(2);
  EXPECT_EQ(countOf(kind), 0u);
  EXPECT_EQ(countOf("USSoldier"), 0u);
  EXPECT_EQ(kitsInTheWorld(), 0u);
  EXPECT_EQ(countOf("Rifle"), 0u);
}

void spent(GameServer& server, tes2::world::IObject* jeep) { server.removeObject(jeep); }
void clearedByItsSpawner(GameServer& server, tes2::world::IObject* jeep) {
  static_cast<ISpawnGame&>(server).destroyObject(jeep);
}

INSTANTIATE_TEST_SUITE_P(KitExchange, WreckWithASoldier,
                         ::testing::Values(WreckCase{"SpentWithHimSeated", false, spent},
                                           WreckCase{"SpentWithHisBody", true, spent},
                                           WreckCase{"ClearedByItsSpawnerWithHimSeated", false, clearedByItsSpawner},
                                           WreckCase{"ClearedByItsSpawnerWithHisBody", true, clearedByItsSpawner}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player who dies in a vehicle without seats (the jeep is one place and no
// seat) is thrown out, and the body hidden under it goes with its kit and
// rifle: the dead player's soldier, the place's occupant and the clients'
// ghost let go of it first, so nothing names the freed body (the sanitizer
// run reads every pointer the death and the next entry touch).
TEST_F(KitExchange, ABodyLeftInAVehicleWithoutSeatsGoesWithItsKitAndNothingNamesIt) {
  player->setAlive(false);
  client->send(GEKitRequest(0));
  ASSERT_TRUE(until([&] { return wornKit() == "AlliedRiflemanKit"; }));
  player->setAlive(true);
  replicate("Jeep", "VehicleInfo", 2.0f);
  tes2::world::IObject* jeep = spawn("Jeep", soldierStart() + tes2::Vec3{10.0f, 0.0f, 0.0f});
  ASSERT_NE(jeep, nullptr);
  ASSERT_TRUE(server->enterVehicle(player, jeep, false, false));
  ASSERT_EQ(soldier->getParent(), jeep);
  ASSERT_TRUE(soldier->getFlags() & tes2::world::OFDisabled);
  tes2::world::IPlayerControlObject* place = placeOf(jeep);
  ASSERT_NE(place, nullptr);
  const int32_t bodyId = soldier->getId();

  ASSERT_TRUE(server->onPlayerDeath(player, false));
  EXPECT_EQ(place->getPlayer(), nullptr);
  EXPECT_EQ(place->getOccupant(), nullptr);
  EXPECT_EQ(jeep->getFirstChild(), nullptr);
  EXPECT_NE(player->getDefaultVehicle(), static_cast<tes2::world::IObject*>(soldier));
  EXPECT_EQ(player->getDefaultVehicle(), player->getCameraObject());
  EXPECT_EQ(player->getVehicle(), player->getCameraObject());
  soldier = nullptr;
  step(2);
  EXPECT_EQ(tes2::world::g_objectManager->getObjectById(bodyId), nullptr);
  EXPECT_EQ(countOf("USSoldier"), 0u);
  EXPECT_EQ(kitsInTheWorld(), 0u);
  EXPECT_EQ(countOf("Rifle"), 0u);
  EXPECT_EQ(countOf("Jeep"), 1u);

  // The jeep takes the next soldier as it took the first.
  tes2::world::IObject* next = spawn("USSoldier", soldierStart());
  ASSERT_NE(next, nullptr);
  player->setAlive(true);
  server->enterVehicle(player, next, true, false);
  EXPECT_TRUE(server->enterVehicle(player, jeep, false, false));
  EXPECT_EQ(place->getPlayer(), player);
  EXPECT_EQ(next->getParent(), jeep);
  EXPECT_EQ(countOf("USSoldier"), 1u);
}

// A vehicle with a place of its own among its parts keeps the body of a
// player who died in it (his body is no object it left behind); the next
// player to take that place takes the body away, with its kit and rifle, and
// the new soldier takes the place.
TEST_F(KitExchange, AVehicleWithAPlaceKeepsItsDeadDriverUntilTheNextEntryTakesHimAway) {
  makeArmedJeep();
  player->setAlive(false);
  client->send(GEKitRequest(0));
  ASSERT_TRUE(until([&] { return wornKit() == "AlliedRiflemanKit"; }));
  player->setAlive(true);
  replicate("ArmedJeep", "VehicleInfo", 2.0f);
  tes2::world::IObject* jeep = spawn("ArmedJeep", soldierStart() + tes2::Vec3{10.0f, 0.0f, 0.0f});
  ASSERT_NE(jeep, nullptr);
  ASSERT_TRUE(server->enterVehicle(player, jeep, false, false));
  tes2::world::IPlayerControlObject* place = placeOf(jeep);
  ASSERT_NE(place, nullptr);

  ASSERT_TRUE(server->onPlayerDeath(player, false));
  step(2);
  EXPECT_EQ(place->getPlayer(), nullptr);
  EXPECT_EQ(place->getOccupant(), static_cast<tes2::world::IObject*>(soldier));
  EXPECT_EQ(countOf("USSoldier"), 1u);
  EXPECT_EQ(kitsInTheWorld(), 1u);
  soldier = nullptr;

  tes2::world::IObject* next = spawn("USSoldier", soldierStart());
  ASSERT_NE(next, nullptr);
  player->setAlive(true);
  server->enterVehicle(player, next, true, false);
  EXPECT_TRUE(server->enterVehicle(player, jeep, false, false));
  EXPECT_EQ(place->getPlayer(), player);
  EXPECT_EQ(place->getOccupant(), next);
  EXPECT_EQ(next->getParent(), jeep);
  step(2);
  EXPECT_EQ(countOf("USSoldier"), 1u);
  EXPECT_EQ(kitsInTheWorld(), 0u);
  EXPECT_EQ(countOf("Rifle"), 0u);
}

}  // namespace
}  // namespace orka::ks::test
