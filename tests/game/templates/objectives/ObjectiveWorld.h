#pragma once
// The objective tests' world: the template world with the objective and
// armour pools, a recording game root, player manager, score manager, HUD
// message list and strategic areas, and object spawner doubles.
#include <string>
#include <utility>
#include <vector>

#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/Player.h"
#include "engine/world/SimpleObject.h"
#include "game/objects/ObjectiveServices.h"
#include "tests/common/TeamPlayer.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {

using tes2::world::IObject;

// An object spawner as objectives see it: a spawner-template object in the
// manager's spawner list that tells the id of what it spawned last.
class SpawnerDoubleImpl : public tes2::world::SimpleObjectImpl {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::world::IID_IObjectSpawner) return &m_part;
    return SimpleObjectImpl::queryInterface(iid);
  }
  int32_t spawnedId = -1;

 protected:
  explicit SpawnerDoubleImpl(tes2::world::IObjectTemplate* t) : SimpleObjectImpl(t) {}

 private:
  struct Part final : tes2::world::IObjectSpawner {
    explicit Part(SpawnerDoubleImpl& owner) : owner(owner) {}
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
    tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
    int32_t getSpawnedObjectId() override { return owner.spawnedId; }
    SpawnerDoubleImpl& owner;
  } m_part{*this};
};
using SpawnerDouble = tes2::world::ObjectShell<SpawnerDoubleImpl, tes2::world::CLSID_PlayerObject>;

using tes2::test::TeamPlayer;

struct RecordingScores final : IScoreManager {
  void setWinningTeam(int32_t team) override { winningTeam = team; }
  void setVictoryType(int32_t type) override { victoryType = type; }
  void addScore(tes2::world::IPlayer* player, int32_t type) override { scores.emplace_back(player->getId(), type); }
  int32_t winningTeam = 0;
  int32_t victoryType = 0;
  std::vector<std::pair<int32_t, int32_t>> scores;  // player id, score type
};

struct RecordingHud final : IHudMessageList {
  void addMessage(int32_t team, const std::string& text) override { messages.emplace_back(team, text); }
  std::vector<std::pair<int32_t, std::string>> messages;
};

struct RecordingAreas final : IStrategicAreaManager {
  void registerObject(const std::string& name) override { added.push_back(name); }
  void unregisterObject(const std::string& name) override { unregistered.push_back(name); }
  std::vector<std::string> added, unregistered;
};

class ObjectiveWorld : public TemplateScriptWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Released by the fixture, spawners last.
  IObject* keep(IObject* object);
  SpawnerDouble* addSpawner(const std::string& name);
  // A started object of the template, in the grid, released by the fixture.
  IObject* addSpawned(const char* templateName);
  // A spawner of that name that reports a new objective of the template.
  IObject* spawnObjective(const std::string& spawnerName, const char* templateName);
  void removeSpawner(SpawnerDouble* spawner);
  TeamPlayer* addPlayer(int32_t id, int32_t team);
  // Runs update steps of dt seconds on the object.
  static void step(IObject* object, float dt, int count = 1);

  tes2::tool::test::FakeGame* game = nullptr;
  RecordingScores scores;
  RecordingHud hud;
  RecordingAreas areas;
  std::vector<IObject*> m_objects;

 private:
  tes2::world::IPlayerManager* m_players = nullptr;
  std::vector<TeamPlayer*> m_playerList;
};

}  // namespace orka::ks::test
