// The availability tests: each holds only while the whole chain it names is
// there (application object, menu, menu part; game root and its interface).
#include <gtest/gtest.h>

#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IGame.h"
#include "game/module/GameAvailability.h"
#include "game/root/GameHosts.h"
#include "tests/game/module/SetupDouble.h"
#include "tests/game/module/StubGame.h"

namespace orka::ks {
namespace {

// The menu parts are opaque here: a non-null address stands for "present".
char s_present;
template <class T>
T* present() {
  return reinterpret_cast<T*>(&s_present);
}

class MenuDouble final : public IMenuHost {
 public:
  std::string getActiveModName() override { return {}; }
  std::string getModNameOfLevel(const std::string&) override { return {}; }
  void levelLoaded() override {}
  void localPlayerObjectAdded(tes2::world::IObject*) override {}
  KsListBoxData* getChatList() override { return chatList ? present<KsListBoxData>() : nullptr; }
  KsHudNode* getHudNode() override { return hud ? present<KsHudNode>() : nullptr; }
  DebriefingPage* getDebriefingPage() override { return debriefing ? present<DebriefingPage>() : nullptr; }

  bool chatList = false;
  bool hud = false;
  bool debriefing = false;
};

class NetworkRoot final : public test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame || iid == tes2::world::IID_IGameClient ||
                   iid == tes2::world::IID_INetworkGame
               ? this
               : nullptr;
  }
};

struct Availability : ::testing::Test {
  ~Availability() override {
    g_gameSetup = nullptr;
    tes2::world::g_game = nullptr;
  }
  // setup, menu, message list, HUD, debriefing page, game, server, client, network game
  std::string states() {
    std::string out;
    for (bool (*test)() : {&setupExists, &menuExists, &menuMessageListExists, &hudExists,
                           &debriefingPageExists, &gameExists, &serverGameExists, &clientGameExists,
                           &networkGameExists})
      out += test() ? '1' : '0';
    return out;
  }
  SetupDouble setup;
  MenuDouble menu;
};

TEST_F(Availability, EachTestNeedsItsWholeChain) {
  EXPECT_TRUE(alwaysAvailable());
  EXPECT_EQ(states(), "000000000");
  g_gameSetup = &setup;
  EXPECT_EQ(states(), "100000000");
  // Menu parts without a menu do not count.
  menu.chatList = menu.hud = menu.debriefing = true;
  EXPECT_EQ(states(), "100000000");
  setup.menu = &menu;
  EXPECT_EQ(states(), "111110000");
  menu.chatList = false;
  menu.debriefing = false;
  EXPECT_EQ(states(), "110100000");
  NetworkRoot client;
  tes2::world::g_game = &client;
  EXPECT_EQ(states(), "110101011");
}

TEST_F(Availability, NetworkDescriptorManagerWhileItsGlobalIsSet) {
  EXPECT_FALSE(networkDescriptorManagerExists());
  tes2::net::NetworkDescriptorManager manager;
  tes2::net::g_networkDescriptorManager = &manager;
  EXPECT_TRUE(networkDescriptorManagerExists());
  tes2::net::g_networkDescriptorManager = nullptr;
}

}  // namespace
}  // namespace orka::ks
