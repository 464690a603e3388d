#pragma once
// The application object with a console that runs the game's commands, and a
// real game client in the test process that joins through it (class 121003,
// made as the program makes it).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/SocketSystem.h"
#include "engine/rend/RendModule.h"
#include "engine/world/Player.h"
#include "game/client/GameClient.h"
#include "game/module/GameConsoleObjects.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "tests/game/server/GameClasses.h"

namespace orka::ks::test {

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override { tes2::consoleDictionary().registerCommands(gameCommandList()); }
  void TearDown() override { tes2::consoleDictionary().unregisterCommands(gameCommandList()); }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }

  ks::Setup setup;
  tes2::io::OldConsole console;
};

class JoinThroughTheConsole : public ConsoleFixture {
 protected:
  // A fixture that skipped before its set-up never reached the tear-down's
  // release: the leak check would fail the skipped test.
  ~JoinThroughTheConsole() override {
    if (players) players->release();
  }
  void SetUp() override {
    ConsoleFixture::SetUp();
    // One registry for the whole run: the game classes register into it once.
    if (!tes2::g_classManager) tes2::g_classManager = tes2::createClassManager();
    registerGameClasses();
    tes2::world::g_playerManager = players;
    registerKsPlayerClass();
    ASSERT_TRUE(sockets.startup());
    previousFactory = tes2::io::g_socketFactory;
    tes2::io::g_socketFactory = &sockets;
    tes2::net::g_networkDescriptorManager = &descriptors;
    ASSERT_TRUE(newClient());
  }
  void TearDown() override {
    endClient();
    tes2::world::g_playerManager = nullptr;
    players->release();
    players = nullptr;
    tes2::net::g_networkDescriptorManager = nullptr;
    tes2::io::g_socketFactory = previousFactory;
    sockets.cleanup();
    ConsoleFixture::TearDown();
  }
  // What the program's start gives a client that joins from the sample mod's
  // folder: the render view each local player is given, and the mod's roots
  // as its start-up script names them.
  void startAsTheProgramDoes() {
    static const bool rendRegistered = [] {
      tes2::IModule* rend = tes2::createRendModule();
      tes2::g_classManager->registerModule(rend);
      rend->release();
      return true;
    }();
    (void)rendRegistered;
    setup.modInitFinished = false;
    run("game.addModPath \"mods/Kestal/\"");
    setup.modInitFinished = true;
  }
  // A fresh client game object, made the program's way; the last one goes.
  bool newClient() {
    endClient();
    tes2::world::IGame* game = Game::createGameObject(tes2::world::CLSID_GameClient);
    client = dynamic_cast<GameClient*>(game);
    return client && client->init();
  }
  // The fresh client (newClient) joins the server on the loopback port as
  // the name, takes the axis side with the first kit and spawns at spawn
  // group 1. `wait` steps the client until the condition holds or its limit
  // is up, and answers whether it held.
  using StepWait = std::function<bool(const std::function<bool()>&, std::chrono::milliseconds)>;
  ::testing::AssertionResult joinAndSpawn(int port, const std::string& name, const StepWait& wait) {
    using namespace std::chrono_literals;
    run("game.gameMode GMClient");
    if (run("game.connectToServer 127.0.0.1:" + std::to_string(port) + " " + name) != "1")
      return ::testing::AssertionFailure() << name << ": no connection";
    if (!wait([&] { return client->getLocalPlayer() != nullptr; }, 60s))
      return ::testing::AssertionFailure() << name << ": no local player";
    KsPlayer* me = client->getLocalPlayer();
    client->setTeam(1);
    client->requestKit(me, 0);
    wait([&] { return me->getTeam() == 1; }, 20s);
    client->setSpawnGroup(me, 1);
    if (!wait([&] { return me->isAlive(); }, 60s)) return ::testing::AssertionFailure() << name << " did not spawn";
    return ::testing::AssertionSuccess();
  }
  // Disconnects and releases the client and forgets its players.
  void endClient() {
    if (client) {
      client->disconnect(1);
      tes2::world::g_game = nullptr;
      client->release();
      client = nullptr;
    }
    for (tes2::world::IPlayer* player : std::vector<tes2::world::IPlayer*>(players->getPlayerList())) {
      players->removePlayer(player);
      player->release();
    }
  }

  tes2::world::PlayerManager* players = new tes2::world::PlayerManager();
  tes2::net::SocketSystem sockets;
  tes2::io::SocketFactory* previousFactory = nullptr;
  tes2::net::NetworkDescriptorManager descriptors;
  GameClient* client = nullptr;
};

}  // namespace orka::ks::test
