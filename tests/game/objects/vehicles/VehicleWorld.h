#pragma once
// A small vehicle world: the template script world with soldiers and vehicle
// positions, a game server that records its damage, a player that records
// what it controls, a game session the test steers and a record of the
// vehicle poses given.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ModuleBase.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/Player.h"
#include "game/objects/PlayerControlObject.h"
#include "game/objects/SoldierServices.h"
#include "game/objects/VehicleServices.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {

struct DamageRecord {
  tes2::world::IObject* object = nullptr;
  float amount = 0.0f;
  tes2::Vec3 position;
};

class RecordingServer final : public orka::tes2::test::StubGame, public tes2::world::IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void reportObjectDestroyed(tes2::world::IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t,
                             int32_t, int32_t) override {}
  bool applyDamage(tes2::world::IObject* object, float damage, int32_t, int32_t, int32_t, const tes2::Vec3& position,
                   int32_t, bool, bool) override {
    damages.push_back({object, damage, position});
    return true;
  }
  double getGameTime() override { return gameTime; }

  std::vector<DamageRecord> damages;
  double gameTime = 0.0;
  bool server = true;
};

// Remembers what it controls; setVehicle can be made to refuse.
class TestPlayer final : public tes2::world::Player {
 public:
  explicit TestPlayer(int32_t id) { setId(id); }
  bool setVehicle(tes2::world::IObject* object, int32_t inputId) override {
    if (refuse) return false;
    vehicle = object;
    vehicleInputId = inputId;
    return true;
  }
  tes2::world::IObject* getVehicle() override { return vehicle; }
  int32_t getInputId() override { return vehicleInputId; }
  tes2::world::IObject* vehicle = nullptr;
  int32_t vehicleInputId = -1;
  bool refuse = false;
};

class FakeSession final : public IVehicleSession, public ISoldierSession {
 public:
  // IVehicleSession
  bool isAi(tes2::world::IPlayer*) override { return false; }
  tes2::world::ICamera* setCamera(tes2::world::IPlayer*, tes2::world::ICamera* camera) override { return camera; }
  void exitVehicle(tes2::world::IPlayer* player, int32_t) override { exited.push_back(player); }
  void destroyObjects(tes2::world::IObject* object) override { destroyed.push_back(object); }
  int32_t getPlayerObjectId(tes2::world::IPlayer*) override { return playerObjectId; }
  void playerObjectDestroyed(int32_t playerId) override { ownObjectLost.push_back(playerId); }
  bool isInWorld(tes2::world::IPlayer*) override { return true; }
  bool getCombatArea(CombatArea& out) override {
    out = area;
    return true;
  }
  int32_t getOutOfWorldMaterial() override { return -1; }
  bool isLineFree(tes2::world::IObject*, const tes2::Vec3& from, const tes2::Vec3& to) override {
    lines.emplace_back(from, to);
    return freeLines.empty() ? true : freeLines[(lines.size() - 1) % freeLines.size()];
  }
  // ISoldierSession
  float getPing(tes2::world::IPlayer*) override { return 0.0f; }
  int32_t getTeam(tes2::world::IPlayer*) override { return team; }
  tes2::world::IObject* getFallbackObject(tes2::world::IPlayer*) override { return nullptr; }
  float getDistanceScale() override { return 1.0f; }

  CombatArea area{-1000.0f, -1000.0f, 2000.0f, 2000.0f};
  int32_t team = 2;
  int32_t playerObjectId = -1;
  // Answers of the line tests in turn; empty: every line is free.
  std::vector<bool> freeLines;
  std::vector<std::pair<tes2::Vec3, tes2::Vec3>> lines;
  std::vector<std::pair<tes2::world::IObject*, uint32_t>> poses;
  std::vector<tes2::world::IPlayer*> exited;
  std::vector<tes2::world::IObject*> destroyed;
  std::vector<int32_t> ownObjectLost;
};

class VehicleWorld : public TemplateScriptWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A started object of the template (the caller's reference is kept by the world).
  tes2::world::IObject* build(const std::string& templateName);
  PlayerControlObjectImpl* buildPosition(const std::string& templateName) {
    return positionObjectOf(build(templateName));
  }
  // A soldier of the small test soldier template.
  tes2::world::IObject* buildSoldier();
  // The player enters the soldier first, as the game spawns him.
  TestPlayer* spawnPlayer(int32_t id, tes2::world::IObject* soldier);

  orka::test::MemoryFileManager m_files;
  RecordingServer m_server;
  FakeSession m_session;
  std::vector<tes2::world::IObject*> m_objects;
  std::vector<TestPlayer*> m_players;
  tes2::IModule* m_physics = nullptr;
};

}  // namespace orka::ks::test
