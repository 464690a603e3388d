#include <gtest/gtest.h>

#include "engine/effects/EffectServices.h"
#include "engine/net/Connection.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/net/NetStatus.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/engine/world/physics/SceneSupport.h"
#include "tests/game/client/ClientFixture.h"

namespace orka::ks::test {
namespace {

using tes2::world::ConnectResult;

TEST(GameClientTables, StateTextsAndMarkerColours) {
  EXPECT_STREQ(GameClient::stateText(GameClient::CSConnected), "Connected");
  EXPECT_STREQ(GameClient::stateText(GameClient::CSConnectionProblem), "ConnectionProblem");
  EXPECT_STREQ(GameClient::stateText(GameClient::CSSendBufferOverflow), "Send Buffer overflow");
  EXPECT_STREQ(GameClient::stateText(GameClient::CSConnecting), "Connecting");
  EXPECT_STREQ(GameClient::stateText(GameClient::CSNotConnected), "Not connected");
  EXPECT_STREQ(GameClient::stateText(7), "");
  EXPECT_EQ(GameClient::markerColour(0), 0xff000000u);
  EXPECT_EQ(GameClient::markerColour(1), 0xffff0000u);
  EXPECT_EQ(GameClient::markerColour(2), 0xff00ff00u);
  EXPECT_EQ(GameClient::markerColour(-1), 0u);
}

using GameClientTest = ClientFixture;

TEST_F(GameClientTest, StartsNotConnectedWithItsDefaults) {
  EXPECT_EQ(client->getConnectionState(), GameClient::CSNotConnected);
  EXPECT_EQ(client->getServerPort(), 14567);
  EXPECT_TRUE(client->getClientsidePrediction());
  EXPECT_FALSE(client->getClientsideSleepingPhysics());
  EXPECT_FLOAT_EQ(client->getClientsideSleepingPhysicsDist(), 50.0f);
  client->setClientsideSleepingPhysicsDist(120.5f);
  EXPECT_FLOAT_EQ(client->getClientsideSleepingPhysicsDist(), 120.5f);
  EXPECT_EQ(client->getTemporaryCameraDuration(), -1.0f);
  for (const std::string& line : client->getMessageLog()) EXPECT_TRUE(line.empty());
  // Both tables answer for the one object.
  EXPECT_EQ(client->queryInterface(tes2::world::IID_IGameClient), client->queryInterface(tes2::world::IID_INetworkGame));
  EXPECT_NE(client->queryInterface(tes2::world::IID_IGame), nullptr);
  EXPECT_EQ(client->queryInterface(tes2::world::IID_IGameServer), nullptr);
}

TEST_F(GameClientTest, MessageLogKeepsTheLastFiveLines) {
  for (int i = 1; i <= 6; ++i) client->addMessage("line " + std::to_string(i));
  const auto& log = client->getMessageLog();
  EXPECT_EQ(log.front(), "line 2");
  EXPECT_EQ(log.back(), "line 6");
}

TEST_F(GameClientTest, RefusalCodesMapToConnectResults) {
  const struct {
    int32_t code;
    ConnectResult result;
  } cases[] = {{17, tes2::world::CRWrongPassword}, {30, tes2::world::CRReservedOnly},
               {23, tes2::world::CRClientOlder},   {24, tes2::world::CRClientNewer},
               {2, tes2::world::CRServerFull},     {10, tes2::world::CRFailed}};
  for (const auto& c : cases) {
    connectFake(c.code);
    EXPECT_EQ(lastResult, c.result) << "code " << c.code;
    EXPECT_EQ(client->getConnectionState(), GameClient::CSNotConnected);
    EXPECT_EQ(client->getNetClient(), nullptr);
    EXPECT_EQ(client->getMessageLog().back(), "Connecting to server");
  }
}

TEST_F(GameClientTest, ConnectStoresTheServerAndRefusesASecondConnect) {
  FakeNetClient* fake = connectFake();
  ASSERT_EQ(lastResult, tes2::world::CRConnected);
  EXPECT_EQ(fake->timeoutMs, 5000u);
  EXPECT_EQ(client->getConnectionState(), GameClient::CSConnected);
  EXPECT_EQ(client->getServerAddressText(), "127.0.0.1:14567");
  EXPECT_EQ(client->getMessageLog().back(), "Connection ok");
  ASSERT_NE(client->getConnection(), nullptr);
  EXPECT_EQ(client->connectToServer("127.0.0.1", 1, "", 1.0f), tes2::world::CRFailed);
  EXPECT_EQ(client->getServerAddressText(), "127.0.0.1:14567");
}

TEST_F(GameClientTest, ReconnectPasswordGoesWithTheConnect) {
  client->setReconnectPassword("4711");
  FakeNetClient* fake = connectFake();
  EXPECT_EQ(fake->key, "4711");
}

TEST_F(GameClientTest, ConnectionTypeSetsRateAndPacketSize) {
  connectFake();
  client->setConnectionType(3);
  EXPECT_EQ(client->getConnectionType(), 3);
  EXPECT_FLOAT_EQ(client->getCommandRate(), 30.0f);
  EXPECT_EQ(client->getConnection()->maxPacketSize, 320);
  client->setConnectionType(6);
  EXPECT_EQ(client->getConnectionType(), 3);
  // The server hears of each change.
  bool told = false;
  for (tes2::net::GameEvent* event : sentEvents(*client->getConnection())) {
    if (event->getType() == GEConnectionType::c_type && static_cast<GEConnectionType*>(event)->connectionType == 3)
      told = true;
    event->destroy();
  }
  EXPECT_TRUE(told);
}

TEST_F(GameClientTest, DisconnectResetsAndTellsTheMenus) {
  connectFake();
  client->setConnectionType(5);
  client->disconnect(0);
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{1});
  EXPECT_EQ(disconnectCodes, std::vector<int32_t>{tes2::net::NsDisconnected});
  EXPECT_EQ(client->getConnectionState(), GameClient::CSNotConnected);
  EXPECT_EQ(client->getConnection(), nullptr);
  EXPECT_EQ(client->getConnectionType(), 0);
  EXPECT_EQ(client->getMessageLog().back(), "Disconnected");
  EXPECT_EQ(client->getGameStatus(), 6);
  // A second call has nothing left to end.
  client->disconnect(4);
  EXPECT_EQ(frontEnd.reasons.size(), 1u);
}

TEST_F(GameClientTest, DisconnectWhileWaitingForTheServerTellsTheMenusNothing) {
  connectFake();
  client->setWaitingForServer(true);
  client->disconnect(25);
  EXPECT_TRUE(frontEnd.reasons.empty());
}

TEST_F(GameClientTest, CreatePlayerRefusesAiAndNoConnection) {
  EXPECT_EQ(client->createPlayer("Ann", nullptr, 0, Vec3{}, false), -1);
  connectFake();
  EXPECT_EQ(client->createPlayer("Bot", nullptr, 0, Vec3{}, true), -1);
  for (tes2::net::GameEvent* event : sentEvents(*client->getConnection())) {
    EXPECT_NE(event->getType(), GECreatePlayer::c_type);
    event->destroy();
  }
}

TEST_F(GameClientTest, CreatePlayerGivesUpWhenTheServerNeverAnswers) {
  connectFake();
  double now = 0.0;
  client->setClock([&now] { return now += 1.0; });
  client->setPlayerWaitLimit(30.0f);
  EXPECT_EQ(client->createPlayer("Ann", nullptr, 0, Vec3{}, false), -1);
  EXPECT_GE(now, 30.0);
  EXPECT_LT(now, 40.0);
  EXPECT_EQ(client->getNetClient(), nullptr);
  EXPECT_EQ(frontEnd.reasons, std::vector<int32_t>{1});
}

TEST_F(GameClientTest, TeamRequestsOnlyForTheLocalPlayerAndARealTeam) {
  connectFake();
  KsPlayer* ann = client->createLocalPlayer(3, "Ann");
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(client->playerInputs().count(3), 1u);
  client->setTeam(3, -1);
  client->setTeam(5, 1);
  for (tes2::net::GameEvent* event : sentEvents(*client->getConnection())) {
    EXPECT_NE(event->getType(), GESetTeam::c_type);
    event->destroy();
  }
}

// The sound values that impact effects hand their bundles.
struct SoundValues final : tes2::effects::IEffectBundleObject {
  void addActiveChild(tes2::world::IObject*) override {}
  void removeActiveChild(tes2::world::IObject*) override {}
  void setSoundValues(float one, float zero) override { given.push_back({one, zero}); }
  std::vector<std::pair<float, float>> given;
};
SoundValues s_soundValues;
tes2::effects::IEffectBundleObject* recordedBundleOf(tes2::world::IObject* object) {
  tes2::world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && t->getClassId() == tes2::world::CLSID_EffectBundleTemplate ? &s_soundValues : nullptr;
}

TEST_F(GameClientTest, ImpactEffectsCarryTheImpactsIntensityAndSpeedForTheirSounds) {
  using namespace tes2::world;
  namespace wt = tes2::world::test;
  wt::WorldEnvironment world;
  wt::PhysicsScene scene;
  auto* bundle = new wt::FakeTemplate("impact", CLSID_EffectBundleTemplate);
  auto* debris = new wt::FakeTemplate("debris", 38014);
  g_materialManager->setMaterial(2);
  g_materialManager->getCurrentMaterialEntry()->attGroup = 4;
  g_materialManager->setMaterial(3);
  g_materialManager->getCurrentMaterialEntry()->defGroup = 5;
  g_materialManager->getOrCreateCell(4, 5)->effects.emplace(1.0f, bundle);
  g_materialManager->getOrCreateCell(5, 5)->effects.emplace(1.0f, debris);
  g_materialManager->getCurrentMaterialEntry()->attGroup = 5;
  s_soundValues.given.clear();
  tes2::effects::g_effectBundleOf = &recordedBundleOf;
  IObject* wall = scene.staticBox(Vec3(0, 0, 0), Vec3(1, 1, 1));
  // v = (0, 0.6, 0.8) against the normal (0, 1, 0): the cosine 0.6; the speed 50.
  client->handleObjectCollision(wall, nullptr, Vec3(0, 30, 40), Vec3(0, 1, 0), Vec3(), 2, 3);
  // Not an effect bundle: nothing handed on.
  client->handleObjectCollision(wall, nullptr, Vec3(0, 30, 40), Vec3(0, 1, 0), Vec3(), 3, 3);
  tes2::effects::g_effectBundleOf = nullptr;
  ASSERT_EQ(s_soundValues.given.size(), 1u);
  EXPECT_FLOAT_EQ(s_soundValues.given[0].first, 0.6f);
  EXPECT_FLOAT_EQ(s_soundValues.given[0].second, 50.0f);
  bundle->release();
  debris->release();
}

// A projectile's end or a spawner's spawn makes its effect object in the
// world of a game that draws, started where it was asked for; a dedicated
// server makes none, nor does a missing template.
TEST_F(GameClientTest, AnEffectIsMadeWhereAskedOnlyInAGameThatDraws) {
  using namespace tes2::world;
  namespace wt = tes2::world::test;
  wt::WorldEnvironment world;
  auto* effect = new wt::FakeTemplate("e_burst", CLSID_EffectBundleTemplate);
  const auto objects = [] {
    return g_objectManager->getCollisionObjectMap().size() + g_objectManager->getNonCollisionObjectMap().size();
  };
  const size_t before = objects();
  client->createEffect(Vec3(5, 1, 7), effect, Vec3(0, 1, 0));
  EXPECT_EQ(objects(), before);
  setup.dedicated = false;
  client->createEffect(Vec3(5, 1, 7), nullptr, Vec3(0, 1, 0));
  EXPECT_EQ(objects(), before);
  client->createEffect(Vec3(5, 1, 7), effect, Vec3(0, 1, 0));
  ASSERT_EQ(objects(), before + 1);
  IObject* made = nullptr;
  for (const auto* map : {&g_objectManager->getCollisionObjectMap(), &g_objectManager->getNonCollisionObjectMap()})
    for (const auto& entry : *map)
      if (entry.second->getTemplate() == effect) made = entry.second;
  ASSERT_NE(made, nullptr);
  const Vec3 at = made->getPosition();
  EXPECT_FLOAT_EQ(at.x, 5.0f);
  EXPECT_FLOAT_EQ(at.z, 7.0f);
  effect->release();
}

}  // namespace
}  // namespace orka::ks::test
