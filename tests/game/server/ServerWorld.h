#pragma once
// A server in a small world for the server tests: a class registry with the
// world objects and the game's player class, a player manager, a template
// manager of hand-made templates, and the server itself (initialised, not
// started). Connections can be entered without a network.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/net/Connection.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/Player.h"
#include "game/module/GameModule.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::test {

// Templates by name; the active one is what Game::createObject makes.
class TemplateShelf final : public tes2::RefCounted<tes2::world::IObjectTemplateManager> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  tes2::world::IObjectTemplate* createTemplateOfType(const std::string&, const std::string&) override {
    return nullptr;
  }
  tes2::world::IObjectTemplate* findTemplate(const std::string& name) override {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
  }
  void setActiveTemplate(tes2::world::IObjectTemplate* t) override { active = t; }
  tes2::world::IObjectTemplate* getActiveTemplate() override { return active; }

  std::map<std::string, tes2::world::IObjectTemplate*> templates;
  tes2::world::IObjectTemplate* active = nullptr;
};

// Player objects of one name; keeps what it made.
class MadeTemplate final : public tes2::RefCounted<tes2::world::IObjectTemplate> {
 public:
  explicit MadeTemplate(std::string name) : m_name(std::move(name)) {}
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::world::IID_IObjectTemplate ? this : nullptr;
  }
  tes2::ClassId getClassId() override { return 38014; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  tes2::world::IObject* createObject() override {
    made.push_back(new tes2::world::PlayerObject(this));
    return made.back();
  }
  float getCullRadiusScale() override { return 1.0f; }

  std::vector<tes2::world::IObject*> made;

 private:
  std::string m_name;
};

class ServerWorld {
 public:
  // The server is made by make once the world stands (a test's own subclass).
  template <class Make>
  explicit ServerWorld(Make make) {
    buildWorld();
    server = make();
    server->init();
  }
  ServerWorld() {
    buildWorld();
    server = new GameServer();
    server->init();
  }
  void buildWorld() {
    tes2::IModule* module = createScoreManagerModule();
    tes2::g_classManager->registerModule(module);
    module->release();
    // The server's class, 121002.
    module = createGameModule();
    tes2::g_classManager->registerModule(module);
    module->release();
    tes2::world::g_playerManager = players;
    registerKsPlayerClass();
    tes2::world::g_objectTemplateManager = shelf;
    addTemplate("MultiPlayerFreeCamera");
  }
  ~ServerWorld() {
    server->release();
    std::vector<tes2::world::IPlayer*> left = players->getPlayerList();
    for (tes2::world::IPlayer* player : left) {
      players->removePlayer(player);
      player->release();
    }
    tes2::world::g_playerManager = nullptr;
    players->release();
    tes2::world::g_objectTemplateManager = nullptr;
    shelf->release();
    for (MadeTemplate* made : owned) made->release();
  }
  ServerWorld(const ServerWorld&) = delete;
  ServerWorld& operator=(const ServerWorld&) = delete;

  MadeTemplate* addTemplate(const std::string& name) {
    auto* made = new MadeTemplate(name);
    owned.push_back(made);
    shelf->templates[name] = made;
    return made;
  }
  void removeTemplate(const std::string& name) { shelf->templates.erase(name); }

  // A connection record of that id at the line type, as a client on a LAN would have.
  tes2::net::Connection& connect(int32_t id, int32_t type = tes2::net::CTLanT1) {
    ConnectionRecord& record = server->connections()[static_cast<uint8_t>(id)];
    record.connection = std::make_unique<tes2::net::Connection>();
    record.connection->setConnectionId(id);
    server->setConnectionType(id, type);
    return *record.connection;
  }

  tes2::world::test::WorldEnvironment environment;
  tes2::world::PlayerManager* players = new tes2::world::PlayerManager();
  TemplateShelf* shelf = new TemplateShelf();
  std::vector<MadeTemplate*> owned;
  GameServer* server = nullptr;
};

}  // namespace orka::ks::test
