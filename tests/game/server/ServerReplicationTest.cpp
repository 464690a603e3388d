// The running server as the replication layers see it: while it is open it
// answers the ghost stream about its players, hears of descriptors as they
// come and go, and acts on delivered events.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/GhostManager.h"
#include "engine/net/GhostRecords.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/ReplicationSession.h"
#include "engine/world/IObjectManager.h"
#include "game/events/GameEventServer.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "tests/game/server/ServerLevel.h"

namespace orka::ks::test {
namespace {

namespace net = tes2::net;

class ServerReplication : public ServerLevel {};

TEST_F(ServerReplication, TheOpenServerIsTheGhostStreamsSessionTheDescriptorListenerAndTheDeliveredEventsServer) {
  EXPECT_EQ(net::g_replicationSession.get(), static_cast<net::IReplicationSession*>(server));
  EXPECT_EQ(net::g_descriptorNotices.get(), static_cast<net::IDescriptorNotices*>(server));
  EXPECT_EQ(gameEventServer(), static_cast<IGameEventServer*>(server));
  auto* handle = reinterpret_cast<tes2::KsPlayer*>(player);
  EXPECT_EQ(server->controlObject(handle), player->getVehicle());
  EXPECT_EQ(server->findPlayer(player->getId()), handle);
  EXPECT_TRUE(server->isAlive(handle) == player->isAlive());
  server->close();
  EXPECT_EQ(net::g_replicationSession.get(), nullptr);
  EXPECT_EQ(net::g_descriptorNotices.get(), nullptr);
  EXPECT_EQ(gameEventServer(), nullptr);
}

// A vehicle made after a client joined, far beyond the reach of his
// player's scoping, still reaches him: once the event that creates it on his
// machine is delivered, it is his ghost for good (the negative priority that
// scoping never removes) and its state is sent.
TEST_F(ServerReplication, AVehicleMadeOutOfAClientsScopeBecomesHisGhostWhenItsCreationIsDelivered) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  LoopbackClient late;
  KsPlayer* joiner = joinAnother(late, "Late", 2);
  ASSERT_NE(joiner, nullptr);
  tes2::world::IObject* camera = joiner->getCameraObject();
  ASSERT_NE(camera, nullptr);
  const tes2::Vec3 far = camera->getPosition() + tes2::Vec3{480.0f, 0.0f, -480.0f};
  const tes2::Vec3 apart = far - camera->getPosition();
  // Scoping reaches the default view distance (500) and 20 more.
  ASSERT_GT(std::sqrt(tes2::dot(apart, apart)), 600.0f);
  // Ticks of the server's clock (packets go out as it moves), up to ten
  // seconds of it. The raw client has nothing of its own to send, so what it
  // received is acknowledged only by its pings: real time passes for them.
  auto pumped = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      step();
      late.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  };
  tes2::world::IObject* jeep = spawn("Jeep", far);
  ASSERT_NE(jeep, nullptr);
  net::Networkable* networkable = net::networkableOf(jeep);
  ASSERT_NE(networkable, nullptr);
  const uint16_t id = networkable->getNetworkId();
  int32_t lateId = -1;
  for (auto& [each, record] : server->connections())
    if (record.player == joiner) lateId = each;
  net::GhostManager* ghosts = server->record(lateId)->connection->ghostManager();
  auto created = [&] {
    for (tes2::net::GameEvent* event : late.events)
      if (auto* made = dynamic_cast<GECreateObject*>(event); made && made->networkId == id) return true;
    return false;
  };
  ASSERT_TRUE(pumped([&] { return created() && ghosts->findGhost(id); }))
      << "event " << created() << ", ghost " << (ghosts->findGhost(id) != nullptr) << ", types "
      << ::testing::PrintToString(late.types) << ", bytes " << late.receivedBytes;
  const net::GhostRecord* ghost = ghosts->findGhost(id);
  EXPECT_TRUE(ghost->negative);
  EXPECT_TRUE(ghost->sendAllowed);
  // Scoping passes (every 0.1 s) leave it.
  for (int i = 0; i < 15; ++i) {
    step();
    late.pump();
  }
  ASSERT_NE(ghosts->findGhost(id), nullptr);
  EXPECT_NE(ghosts->findGhost(id)->state, net::GhostRecord::Removing);
}

// A destroyed object whose time after death ran out asks the game to remove
// it, every step until it is gone (a wreck, a body): at the end of that step
// the server destroys it once, drops its descriptor and tells the clients,
// and the next step frees it.
TEST_F(ServerReplication, AnObjectTheGameIsAskedToRemoveGoesAtTheEndOfTheStepAndTheClientsAreTold) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  tes2::world::IObject* jeep = spawn("Jeep", tes2::Vec3{10.0f, 0.0f, 10.0f});
  ASSERT_NE(jeep, nullptr);
  const uint16_t id = net::networkableOf(jeep)->getNetworkId();
  const int32_t objectId = jeep->getId();
  ASSERT_NE(net::g_networkDescriptorManager->getDescriptor(id), nullptr);
  server->removeObject(jeep);
  server->removeObject(jeep);
  EXPECT_EQ(server->pendingRemovals(), 1u);
  EXPECT_FALSE(jeep->isStopped());
  step();
  EXPECT_EQ(server->pendingRemovals(), 0u);
  EXPECT_EQ(net::g_networkDescriptorManager->getDescriptor(id), nullptr);
  step();
  EXPECT_EQ(tes2::world::g_objectManager->getAllObjects().count(objectId), 0u);
  auto told = [&] {
    int times = 0;
    for (tes2::net::GameEvent* event : client->events)
      if (auto* gone = dynamic_cast<GEDestroyObject*>(event); gone && gone->networkId == id) ++times;
    return times;
  };
  for (int i = 0; i < 90 && told() == 0; ++i) step();
  EXPECT_EQ(told(), 1) << ::testing::PrintToString(client->types);
}

// A followed shot (damage type 3) is on the game's object list while it
// flies, once however often it is added; its end takes it off and deletes
// nothing: the server's removal of spent objects is not asked.
TEST_F(ServerReplication, AFollowedShotIsListedWhileItFliesAndItsEndDeletesNothing) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  tes2::world::IObject* shot = spawn("Jeep", tes2::Vec3{10.0f, 0.0f, 10.0f});
  ASSERT_NE(shot, nullptr);
  auto listed = [&] {
    const auto& objects = server->getObjectList();
    return std::count(objects.begin(), objects.end(), shot);
  };
  server->addTrackedProjectile(shot);
  server->addTrackedProjectile(shot);
  EXPECT_EQ(listed(), 1);
  server->removeTrackedProjectile(shot);
  EXPECT_EQ(listed(), 0);
  EXPECT_EQ(server->pendingRemovals(), 0u);
  step();
  EXPECT_FALSE(shot->isStopped());
}

// A death while the round is over kills nobody: when the level is cleared
// for the next round, the soldier its player leaves would stand without him
// for good, with his weapons; it goes at the end of the step instead.
TEST_F(ServerReplication, TheSoldierAPlayerLeavesInAFinishedRoundGoesAtTheEndOfTheStep) {
  player->setAlive(true);  // as a spawn leaves him
  tes2::world::IObject* soldier = player->getDefaultVehicle();
  ASSERT_NE(soldier, nullptr);
  const int32_t soldierId = soldier->getId();
  server->setGameStatus(tes2::world::GSEndGame);
  server->restartMap();
  EXPECT_FALSE(player->isAlive());
  EXPECT_EQ(server->pendingRemovals(), 1u);
  step(2);
  EXPECT_EQ(tes2::world::g_objectManager->getAllObjects().count(soldierId), 0u);
}

// A batch of objects made at once (a weapon's projectile pool) larger than
// one creation event can name goes out as several events of consecutive
// network ids; the events queued behind it still reach the client.
TEST_F(ServerReplication, ABatchLargerThanOneCreationEventNamesGoesOutInPiecesAndTheEventsBehindItFollow) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  const std::vector<tes2::world::IObject*> made = server->multiSpawn(find("Jeep"), 20);
  ASSERT_EQ(made.size(), 20u);
  server->broadcastEvent(GEHandlePickup(uint8_t(player->getId()), 7), true);
  for (int i = 0; i < 90 && !client->first<GEHandlePickup>(); ++i) step();
  ASSERT_NE(client->first<GEHandlePickup>(), nullptr) << ::testing::PrintToString(client->types);
  std::vector<std::pair<uint16_t, uint32_t>> batches;
  for (tes2::net::GameEvent* event : client->events)
    if (auto* batch = dynamic_cast<GECreateMultipleObjects*>(event)) batches.emplace_back(batch->firstNetworkId, batch->count);
  const uint16_t first = net::networkableOf(made.front())->getNetworkId();
  EXPECT_EQ(batches, (std::vector<std::pair<uint16_t, uint32_t>>{{first, 15u}, {uint16_t(first + 15), 5u}}));
}

// A client joining after a pool was made at the origin (a weapon's
// projectile pool between flights) is told of it in runs of consecutive
// network ids, as a few bytes each, not one placed creation per object; an
// object elsewhere still comes with its place.
TEST_F(ServerReplication, AJoinerIsToldOfAPoolAtTheOriginInRunsAndOfOtherObjectsWithTheirPlace) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  const std::vector<tes2::world::IObject*> made = server->multiSpawn(find("Jeep"), 20);
  ASSERT_EQ(made.size(), 20u);
  // Out of the world, as a pool waits for its flights.
  for (tes2::world::IObject* each : made) each->setFlags(tes2::world::OFDisabled, 0);
  tes2::world::IObject* placed = spawn("Jeep", soldierStart() + tes2::Vec3{10.0f, 0.0f, 0.0f});
  ASSERT_NE(placed, nullptr);
  const uint16_t first = net::networkableOf(made.front())->getNetworkId();
  const uint16_t placedId = net::networkableOf(placed)->getNetworkId();
  LoopbackClient late;
  ASSERT_NE(joinAnother(late, "Late", 2), nullptr);
  // Its joining line sends a few packets a second: real time passes.
  for (int i = 0; i < 500 && !late.first<GEDatabaseComplete>(); ++i) {
    step();
    late.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(late.first<GEDatabaseComplete>(), nullptr) << ::testing::PrintToString(late.types);
  std::vector<std::pair<uint16_t, uint32_t>> runs;
  std::vector<uint16_t> singles;
  for (tes2::net::GameEvent* event : late.events) {
    if (auto* run = dynamic_cast<GECreateMultipleObjects*>(event)) runs.emplace_back(run->firstNetworkId, run->count);
    if (auto* single = dynamic_cast<GECreateObject*>(event)) singles.push_back(single->networkId);
  }
  EXPECT_EQ(runs, (std::vector<std::pair<uint16_t, uint32_t>>{{first, 15u}, {uint16_t(first + 15), 5u}}));
  for (uint16_t id : singles) EXPECT_FALSE(id >= first && id < first + 20) << id;
  EXPECT_NE(std::find(singles.begin(), singles.end(), placedId), singles.end());
}

// A map restart starts the client's ghost stream anew: the ghost of a jeep
// the restart removes goes at once, not with a removal entry of a later
// packet. The client is sent the server's regression status; its record
// counts it as taken (a full update asked) only once that is delivered.
TEST_F(ServerReplication, AMapRestartResetsTheGhostStreamAndSendsTheRegressionStatus) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  // Made to go with each round, as a level's removeAtRestart marks it.
  find("Jeep")->setFlags(tes2::world::TFRemoveAtRestart, 0);
  tes2::world::IObject* jeep = spawn("Jeep", soldierStart() + tes2::Vec3{10.0f, -50.0f, 0.0f});
  ASSERT_NE(jeep, nullptr);
  const uint16_t id = net::networkableOf(jeep)->getNetworkId();
  net::GhostManager* ghosts = server->record(connectionId)->connection->ghostManager();
  // Ticks of the server's clock and real time for the client's pings, up to ten seconds.
  auto ticked = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  };
  ASSERT_TRUE(ticked([&] { return ghosts->findGhost(id) && ghosts->findGhost(id)->sentCount > 0; }));
  server->record(connectionId)->update = true;
  net::g_networkDescriptorManager->setStateFlag(7);
  server->restartMap();
  EXPECT_EQ(ghosts->findGhost(id), nullptr);
  EXPECT_FALSE(server->record(connectionId)->update);
  ASSERT_TRUE(ticked([&] { return client->first<GERegressionStatus>() && server->record(connectionId)->update; }))
      << ::testing::PrintToString(client->types);
  EXPECT_EQ(client->first<GERegressionStatus>()->status, 7u);
}

// A jeep made after the client joined, beyond his scoping, is his ghost for
// good, so the map restart's reset keeps it, its state taken as sent. Standing still, nothing
// sends it again until the client has taken the restart's regression status:
// then it goes to him again, complete.
TEST_F(ServerReplication, OnceTheRestartIsTakenTheGhostsTheResetKeptAreSentAgainComplete) {
  replicate("Jeep", "VehicleInfo", 2.0f);
  tes2::world::IObject* jeep = spawn("Jeep", soldierStart() + tes2::Vec3{480.0f, -50.0f, -480.0f});
  ASSERT_NE(jeep, nullptr);
  const uint16_t id = net::networkableOf(jeep)->getNetworkId();
  net::GhostManager* ghosts = server->record(connectionId)->connection->ghostManager();
  auto sent = [&] { return ghosts->findGhost(id) ? int(ghosts->findGhost(id)->sentCount) : -1; };
  // Ticks of the server's clock and real time for the client's pings.
  auto ticked = [&](const std::function<bool()>& done, int steps = 500) {
    for (int i = 0; i < steps && !done(); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  };
  ASSERT_TRUE(ticked([&] { return sent() > 0; }));
  ASSERT_TRUE(ghosts->findGhost(id)->negative);
  // Switched off, it changes no more: nothing of it is sent by itself.
  jeep->setFlags(tes2::world::OFDisabled, 0);
  for (int i = 0; i < 5; ++i) step();
  const int settled = sent();
  ticked([&] { return sent() != settled; }, 60);
  ASSERT_EQ(sent(), settled);

  server->restartMap();
  ASSERT_NE(ghosts->findGhost(id), nullptr);
  EXPECT_EQ(sent(), settled);
  ASSERT_TRUE(ticked([&] { return server->record(connectionId)->update; })) << ::testing::PrintToString(client->types);
  ASSERT_TRUE(ticked([&] { return sent() > settled; }, 60)) << "the kept jeep was not sent again";
  for (int i = 0; i < 5; ++i) step();
  for (uint32_t mask : ghosts->findGhost(id)->masks) EXPECT_EQ(mask, 0u);
}

}  // namespace
}  // namespace orka::ks::test
