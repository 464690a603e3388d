// The game module in a fresh class registry: its classes in order, the game's
// player class behind the name "KsPlayer", and the game root made by class id.
#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "engine/core/ModuleBase.h"
#include "engine/world/IGame.h"
#include "engine/world/Player.h"
#include "game/module/GameModule.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "tests/game/module/StubGame.h"

namespace orka::ks {
namespace {

using tes2::world::g_game;
using tes2::world::IGame;

// A game root that counts its references; the last release marks it gone.
class CountedRoot : public test::StubGame {
 public:
  static int s_alive;
  CountedRoot() { ++s_alive; }
  uint32_t addRef() override { return ++m_count; }
  uint32_t release() override {
    uint32_t left = --m_count;
    if (left == 0) {
      --s_alive;
      delete this;
    }
    return left;
  }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame || iid == tes2::IID_IBase ? this : nullptr;
  }

 private:
  uint32_t m_count = 1;
};
int CountedRoot::s_alive = 0;

class TestRootModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override {
    list.push_back({tes2::world::CLSID_GameServer, "test.gameRoot", &tes2::createObject<CountedRoot>});
  }
};

// Swaps the process's class registry for a fresh one while a test runs.
class FreshRegistry : public ::testing::Test {
 protected:
  FreshRegistry() : m_saved(tes2::g_classManager), m_registry(tes2::createClassManager()) {
    tes2::g_classManager = m_registry;
  }
  ~FreshRegistry() override {
    tes2::g_classManager = m_saved;
    m_registry->release();
  }

  tes2::IClassManager* m_saved;
  tes2::IClassManager* m_registry;
};

TEST_F(FreshRegistry, ClassListAndThePlayerClass) {
  GameModule* module = static_cast<GameModule*>(createGameModule());
  std::vector<tes2::ClassEntry> classes;
  module->getClassList(classes);
  ASSERT_EQ(classes.size(), 3u);
  const std::pair<tes2::ClassId, std::string> expected[] = {
      {121002, "orka.ks.gameServer"}, {121003, "orka.ks.gameClient"}, {50154, "orka.ks.KsPlayer"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(classes[i].classId, expected[i].first);
    EXPECT_EQ(classes[i].classIdString, expected[i].second);
  }

  m_registry->registerModule(module);
  auto* players = new tes2::world::PlayerManager();
  tes2::world::g_playerManager = players;
  ASSERT_TRUE(module->init());
  EXPECT_EQ(players->getPlayerClassName(CLSID_KsPlayer), "KsPlayer");

  tes2::world::IPlayer* made = players->createPlayerOfClassName("KsPlayer", "Ann", -1);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<KsPlayer*>(made), nullptr);
  EXPECT_EQ(made->getClassId(), CLSID_KsPlayer);
  // The client root answers as the game and as a client; an outer object is refused.
  tes2::IBase* client = m_registry->createInstance(121003, tes2::world::IID_IGame, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_NE(client->queryInterface(tes2::world::IID_IGameClient), nullptr);
  EXPECT_EQ(createGameClient(tes2::world::IID_IGame, client), nullptr);
  client->release();
  // An outer object is refused.
  EXPECT_EQ(createKsPlayer(tes2::world::IID_IPlayer, made), nullptr);

  EXPECT_TRUE(module->shutdown());
  players->removePlayer(made);
  made->release();
  tes2::world::g_playerManager = nullptr;
  players->release();
  m_registry->unregisterModule(module);
  module->release();
}

TEST_F(FreshRegistry, CreateGameObjectReplacesTheRoot) {
  auto* module = new TestRootModule();
  m_registry->registerModule(module);
  CountedRoot::s_alive = 0;

  IGame* first = Game::createGameObject(tes2::world::CLSID_GameServer);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(g_game, first);
  EXPECT_EQ(CountedRoot::s_alive, 1);

  IGame* second = Game::createGameObject(tes2::world::CLSID_GameServer);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g_game, second);
  EXPECT_EQ(CountedRoot::s_alive, 1);  // the first one's count reached 0

  EXPECT_EQ(Game::createGameObject(4711), nullptr);
  EXPECT_EQ(g_game, nullptr);
  EXPECT_EQ(CountedRoot::s_alive, 0);

  m_registry->unregisterModule(module);
  module->release();
}

}  // namespace
}  // namespace orka::ks
