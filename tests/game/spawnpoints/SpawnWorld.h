#pragma once
// A server world for spawn points and object spawners: the depot tests'
// world with the game's spawn point manager, a terrain whose size, ground,
// water and material a test sets, the game session's spawn services and
// vehicles whose control part records what spawners tell it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/IPhysicsComponents.h"
#include "game/spawn/KsSpawnPoint.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/ObjectSpawner.h"
#include "game/spawn/SpawnServices.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {

class TestTerrain final : public tes2::RefCounted<tes2::geom::TerrainDefaults> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IBase ? this : nullptr; }
  float getWorldSizeX() override { return worldSize; }
  float getWorldSizeZ() override { return worldSize; }
  float getHeight(float, float) override { return ground; }
  float getWaterLevel(float, float) override { return water; }
  int32_t getMaterialIndex(float, float) override { return material; }

  float worldSize = 1000.0f;
  float ground = 0.0f;
  float water = -100.0f;
  int32_t material = 1;
};

class SpawnGameDouble final : public ISpawnGame {
 public:
  IObject* spawnObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& angles) override;
  void destroyObject(IObject* object) override { destroyed.push_back(object->getId()); }
  int32_t getMaxPlayers() override { return maxPlayers; }
  bool getCombatArea(CombatArea& out) override {
    out = area;
    return hasArea;
  }
  int32_t getMaterialToGiveDamage() override { return 7; }
  void spawnEffectAt(int32_t spawnerId) override { effects.push_back(spawnerId); }

  // Runs on every object made, before the spawner sees it.
  std::function<void(IObject*)> onMade;
  bool refuse = false;
  int32_t maxPlayers = 32;
  bool hasArea = false;
  CombatArea area;
  std::vector<IObject*> made;
  std::vector<Vec3> angles;
  std::vector<int32_t> destroyed;
  std::vector<int32_t> effects;
};

// A vehicle (or a carrier) whose control part keeps what it is told.
class VehicleImpl : public SimpleObjectImpl {
 public:
  class Control final : public PlayerControlObjectPart {
   public:
    explicit Control(IBase* owner) : PlayerControlObjectPart(owner) {}
    ~Control() override = default;
    void setTeam(int32_t value) override { team = value; }
    int32_t getTeam() override { return team; }
    void setAbandonTime(float seconds) override { abandonTime = seconds; }
    void setSpawnerId(int32_t id) override { spawnerId = id; }
    int32_t getSpawnerId() override { return spawnerId; }
    void setHeldBySpawner(bool on) override { held = on; }
    bool isHeldBySpawner() override { return held; }
    int32_t team = 0;
    float abandonTime = -1.0f;
    int32_t spawnerId = -1;
    bool held = false;
  };

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == IID_IPlayerControlObject) return &control;
    return SimpleObjectImpl::queryInterface(iid);
  }
  IPhysicsNode* node() { return static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode)); }
  // Gives the vehicle a mobile physics node.
  void addNode();

  Control control{static_cast<IObject*>(this)};

 protected:
  explicit VehicleImpl(IObjectTemplate* t) : SimpleObjectImpl(t) {}
  ~VehicleImpl() override = default;
};
using Vehicle = ObjectShell<VehicleImpl, CLSID_PlayerObject>;

class SpawnWorld : public DepotWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A spawner template of that name with the lines, and a started spawner of it.
  ObjectSpawnerImpl* spawner(const std::string& lines, const Vec3& position = {}, const std::string& name = "sp");
  // A spawn point template (group 1) with the lines, and a started point of it.
  KsSpawnPointObjectImpl* spawnPoint(const Vec3& position, const std::string& lines = "", const std::string& name = "pt");
  VehicleImpl* vehicle(const Vec3& position, int32_t team = 0);
  void frames(ObjectSpawnerImpl* s, int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) s->frameUpdate(dt);
  }
  static void wreck(IObject* object);
  // The object's script through its writer part.
  static std::string objectScript(IObject* object);

  KsSpawnPointManager* m_manager = nullptr;
  tes2::IBase* m_previousManager = nullptr;
  TestTerrain* m_terrain = nullptr;
  tes2::geom::ITerrain* m_previousTerrain = nullptr;
  SpawnGameDouble m_spawnGame;
};

}  // namespace orka::ks::test
