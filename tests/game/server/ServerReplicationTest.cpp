// The running server as the replication layers see it: while it is open it
// answers the ghost stream about its players, hears of descriptors as they
// come and go, and acts on delivered events.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/net/GhostManager.h"
#include "engine/net/GhostRecords.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/ReplicationSession.h"
#include "game/events/GameEventServer.h"
#include "game/events/ObjectEvents.h"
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
// Off until the late client's acknowledgements reach the server: its events
// arrive, but the creation event's delivery is never reported (onDelivered is
// not called), so the server never adds the ghost.
TEST_F(ServerReplication, DISABLED_AVehicleMadeOutOfAClientsScopeBecomesHisGhostWhenItsCreationIsDelivered) {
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
  // Ticks of the server's clock (packets go out as it moves), up to ten seconds of it.
  auto pumped = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      step();
      late.pump();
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

}  // namespace
}  // namespace orka::ks::test
