#pragma once
// A capture-the-flag round on a server: two bases (team 1 at the origin,
// team 2 at x 100) sharing a flag template with radius 2 and respawn time 10,
// real soldiers for the players, a game root that records score events and
// passes pick-ups and drops on to the item, a spawner that makes and starts
// objects, and sloping ground at height 3.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/Player.h"
#include "game/objects/Flag.h"
#include "game/objects/FlagBase.h"
#include "game/objects/FlagServices.h"
#include "game/spawn/SpawnServices.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {

using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IPlayer;

struct ScoreRecord {
  int32_t playerId;
  int32_t kind;
  bool operator==(const ScoreRecord&) const = default;
};

class FlagGame final : public tes2::RefCounted<orka::tes2::test::StubGame>,
                       public tes2::world::IGameServer,
                       public ISpawnGame {
 public:
  uint32_t addRef() override { return RefCounted<orka::tes2::test::StubGame>::addRef(); }
  uint32_t release() override { return RefCounted<orka::tes2::test::StubGame>::release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void scoreEvent(IPlayer* player, int32_t kind, int32_t, int32_t, int32_t) override;
  void pickUpItem(IObject* item, IPlayer* player, IObject* holder) override;
  void dropItem(IObject* item, IPlayer* player, IObject* holder) override;
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) override {
    return true;
  }

  IObject* spawnObject(tes2::world::IObjectTemplate* objectTemplate, const Vec3& position,
                       const Vec3& angles) override;
  void destroyObject(IObject*) override {}
  int32_t getMaxPlayers() override { return 64; }
  bool getCombatArea(CombatArea&) override { return false; }
  int32_t getMaterialToGiveDamage() override { return 7; }
  void spawnEffectAt(int32_t) override {}

  bool server = true;
  bool refuseSpawns = false;
  std::vector<ScoreRecord> scores;
  std::vector<IObject*> spawned;
};

class FlagPlayer final : public tes2::world::Player, public tes2::world::IGamePlayerValues, public IFlagCarrier {
 public:
  FlagPlayer(int32_t id, int32_t team) : m_team(team) { setId(id); }
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return 0; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return 0.0; }
  bool isAlive() override { return alive; }
  IObject* getVehicle() override { return soldier; }
  void setCarriesFlag(bool on) override { carries = on; }
  bool carriesFlag() override { return carries; }

  IObject* soldier = nullptr;
  bool alive = true;
  bool carries = false;

 protected:
  ~FlagPlayer() override = default;

 private:
  int32_t m_team;
};

// Ground at height 3 whose normal leans towards +x.
class SlopeTerrain final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  float getHeight(float, float) override { return 3.0f; }
  void getNormal(float, float, Vec3& out) override { out = normal; }
  Vec3 normal{0.6f, 0.8f, 0.0f};
};

class FlagWorld : public ObjectWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A started base of the template at the position.
  FlagBaseImpl* makeBase(const std::string& templateName, const Vec3& position);
  // A player of the team controlling a new soldier at the position.
  FlagPlayer* makePlayer(int32_t team, const Vec3& position);
  // Fixed steps of 1/30 s over the bases and the enabled flags, as the
  // object manager runs them.
  void step(int32_t count = 1);
  void seconds(float time) { step(static_cast<int32_t>(time * 30.0f + 0.5f)); }
  // What the game does with a carrier who dies.
  void kill(FlagPlayer* player);

  FlagGame* game = nullptr;
  SlopeTerrain terrain;
  std::vector<FlagBaseImpl*> bases;
  std::vector<FlagPlayer*> players;

 private:
  tes2::world::IPlayerManager* m_playerManager = nullptr;
};

}  // namespace orka::ks::test
