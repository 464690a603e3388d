#include "tests/game/server/ServerLevel.h"

#include <chrono>
#include <thread>

#include "engine/io/IoGlobals.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkableModule.h"
#include "engine/net/PredictionMode.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/world/physics/MaterialManager.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "game/events/SessionEvents.h"
#include "game/net/GameNetworkables.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace orka::ks::test {

double ServerLevel::s_now = 1000.0;

namespace {

double levelClock() { return ServerLevel::s_now; }

// The level's templates: the camera a player waits in, the soldier he
// spawns as, two kits of his team and a vehicle, all with the physics a
// level gives them.
const char* const c_levelTemplates =
    "ObjectTemplate.create FreeCamera MultiPlayerFreeCamera\n"
    "ObjectTemplate.create KsSoldier USSoldier\n"
    "ObjectTemplate.createSkeleton Objects/Soldier.ske\n"
    "ObjectTemplate.hasMobilePhysics 1\n"
    "ObjectTemplate.create Item Rifle\n"
    "ObjectTemplate.create Kit AlliedRiflemanKit\n"
    "ObjectTemplate.addTemplate Rifle\n"
    "ObjectTemplate.create Kit AlliedMedicKit\n"
    "ObjectTemplate.create PlayerControlObject Jeep\n"
    "ObjectTemplate.hasMobilePhysics 1\n";

}  // namespace

void ServerLevel::SetUp() {
  // The event types and their pool outlive every registry of the run.
  registerGameClasses();
  ObjectWorld::SetUp();
  for (tes2::IModule* module : {createScoreManagerModule(), createGameModule()}) {
    tes2::g_classManager->registerModule(module);
    module->release();
  }
  startPhysics();
  m_networkables = tes2::net::createNetworkableModule();
  m_networkables->init();
  tes2::net::g_networkDescriptorManager = &m_descriptors;

  m_players = new tes2::world::PlayerManager();
  tes2::world::g_playerManager = m_players;
  registerKsPlayerClass();
  files->add("Objects/Soldier.ske", skeletonFile({{"Root", {}}, {"Back", {0, 1.3f, 0}}, {"Head", {0, 1.7f, 0}}}));
  run(c_levelTemplates);

  ASSERT_TRUE(m_sockets.startup());
  m_previousFactory = tes2::io::g_socketFactory;
  tes2::io::g_socketFactory = &m_sockets;
  g_gameSetup = &setup;
  g_eventLog = &log;
  server = new TestServer();
  tes2::world::g_game = static_cast<tes2::world::IGame*>(server);
  server->setMaxNrOfPlayers(16);
  s_now = 1000.0;
  server->setClock(&levelClock);
  GameServer::resetTickTimers();
  server->setKit(2, 0, "AlliedRiflemanKit");
  server->setKit(2, 1, "AlliedMedicKit");
  ASSERT_TRUE(server->open());

  ASSERT_TRUE(client->start(server->port));
  auto joined = [&] {
    if (!client->connectStep()) return false;
    for (const auto& [id, record] : server->connections())
      if (record.active) connectionId = id;
    return connectionId != -1;
  };
  ASSERT_TRUE(until(joined));
  client->send(GECreatePlayer("Walker", 2));
  ASSERT_TRUE(until([&] { return server->record(connectionId)->player != nullptr; }));
  player = server->record(connectionId)->player;
  // The client has its level loaded.
  server->record(connectionId)->connection->ready = true;
  server->setGameStatus(tes2::world::GSPlaying);

  tes2::world::IObject* made = spawn("USSoldier", soldierStart());
  soldier = soldierObjectOf(made);
  ASSERT_NE(soldier, nullptr);
  server->enterVehicle(player, made, true, false);
  ASSERT_EQ(player->getVehicle(), made);
}

void ServerLevel::TearDown() {
  client.reset();
  if (server) {
    server->close();
    for (tes2::world::IPlayer* each : std::vector<tes2::world::IPlayer*>(m_players->getPlayerList())) {
      each->setVehicle(nullptr, 0);
      m_players->removePlayer(each);
      each->release();
    }
  }
  m_descriptors.reset();
  if (server) server->release();
  if (m_infos) {
    tes2::io::g_networkableInfoManager = nullptr;
    m_infos->release();
    m_infos = nullptr;
  }
  // The next test's server runs on the machine's clock.
  GameServer::resetTickTimers();
  ObjectWorld::TearDown();
  tes2::world::g_game = nullptr;
  g_eventLog = nullptr;
  g_gameSetup = nullptr;
  tes2::io::g_socketFactory = m_previousFactory;
  m_sockets.cleanup();
  tes2::world::g_playerManager = nullptr;
  if (m_players) m_players->release();
  tes2::net::g_networkDescriptorManager = nullptr;
  if (m_networkables) {
    m_networkables->shutdown();
    m_networkables->release();
  }
  endPhysics();
}

void ServerLevel::startPhysics() {
  tes2::world::createPhysicsPools();
  m_ground = new tes2::world::test::FlatGround();
  m_nodes = new tes2::world::PhysicsNodeManager();
  m_responses = new tes2::world::ResponsePhysicsManager();
  m_system = new tes2::world::PhysicsSystem();
  m_materials = new tes2::world::MaterialManager();
  tes2::geom::gTerrain = m_ground;
  tes2::world::g_physicsNodeManager = m_nodes;
  tes2::world::g_responsePhysicsManager = m_responses;
  tes2::world::g_physicsSystem = m_system;
  tes2::world::g_materialManager = m_materials;
  tes2::world::g_componentPools = &tes2::world::physicsComponentPools();
  tes2::world::g_objectManager->initGrid({-500.0f, -500.0f}, {500.0f, 500.0f}, 0, {});
}

void ServerLevel::endPhysics() {
  tes2::world::g_componentPools = nullptr;
  tes2::world::g_materialManager = nullptr;
  tes2::world::g_physicsSystem = nullptr;
  tes2::world::g_responsePhysicsManager = nullptr;
  tes2::world::g_physicsNodeManager = nullptr;
  tes2::geom::gTerrain = nullptr;
  for (tes2::IBase* made : std::initializer_list<tes2::IBase*>{m_materials, m_system, m_responses, m_nodes})
    if (made) made->release();
  if (m_ground) m_ground->release();
  tes2::world::releasePhysicsPools();
}

void ServerLevel::step(int32_t steps) {
  s_now += c_step * float(steps);
  server->update(steps, c_step);
  client->pump();
}

bool ServerLevel::until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    step(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

tes2::world::IObject* ServerLevel::spawn(const std::string& templateName, const tes2::Vec3& position) {
  tes2::world::IObjectTemplate* made = find(templateName);
  return made ? server->createServerObject(made, position, {}, true, -1) : nullptr;
}

KsPlayer* ServerLevel::joinAnother(LoopbackClient& other, const std::string& name, int32_t team,
                                   const std::vector<std::unique_ptr<LoopbackClient>>& others) {
  if (auto* ghosts = dynamic_cast<tes2::net::GhostManager*>(other.connection.manager(2)))
    ghosts->setDescriptorManager(nullptr);
  if (!other.start(server->port)) return nullptr;
  int32_t id = -1;
  auto pumped = [&](const std::function<bool()>& done) {
    return until([&] {
      other.pump();
      for (const auto& each : others) each->pump();
      return done();
    });
  };
  auto joined = [&] {
    if (!other.connectStep()) return false;
    for (const auto& [each, record] : server->connections())
      if (record.active && !record.player) id = each;
    return id != -1;
  };
  if (!pumped(joined)) return nullptr;
  other.send(GECreatePlayer(name, uint8_t(team)));
  if (!pumped([&] { return server->record(id)->player != nullptr; })) return nullptr;
  // Its level is loaded.
  server->record(id)->connection->ready = true;
  return server->record(id)->player;
}

void ServerLevel::replicate(const std::string& templateName, const std::string& infoName, float basePriority) {
  if (!m_infos) {
    m_infos = new tes2::net::NetworkableInfoManager();
    tes2::io::g_networkableInfoManager = m_infos;
    // The class manager makes the networkable kinds (the soldier's among them).
    tes2::IModule* kinds = tes2::net::createNetworkableModule();
    tes2::g_classManager->registerModule(kinds);
    kinds->release();
    registerGameNetworkables();
  }
  tes2::net::NetworkableInfo* info = m_infos->findByName(infoName);
  if (!info) info = m_infos->createInfo(infoName);
  info->setPredictionMode(tes2::net::PMLinear);
  info->setBasePriority(basePriority);
  if (tes2::world::IObjectTemplate* made = find(templateName)) made->setNetworkableInfo(infoName);
}

size_t ServerLevel::countOf(const std::string& templateName) const {
  size_t count = 0;
  for (const auto& [id, object] : tes2::world::g_objectManager->getAllObjects())
    if (object && object->getTemplate() && object->getTemplate()->getName() == templateName) ++count;
  return count;
}

}  // namespace orka::ks::test
