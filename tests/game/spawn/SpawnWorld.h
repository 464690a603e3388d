#pragma once
// A server world with the spawn module's manager in place of the world's,
// a terrain 1000 by 1000 and spawn points whose answer the test sets.
#include <cstdint>
#include <vector>

#include "engine/geom/NullTerrain.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/WorldObject.h"
#include "game/spawn/IKsSpawnPoint.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {

class SpawnPointDoubleImpl : public tes2::world::CompositeObjectImpl,
                             public tes2::world::ISpawnPoint,
                             public IKsSpawnPoint {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  uint32_t getSpawnId() override { return 0; }
  bool spawnObject(tes2::world::IObject*, float) override { return false; }
  bool isSpawnPrevented(float) override { return false; }
  bool canSpawn(bool isAi, int32_t team) override;
  int32_t getGroupNumber() override { return group; }

  int32_t group = 0;
  bool acceptsHumans = true;
  bool acceptsBots = true;
  // The team the point accepts; -2 for any.
  int32_t acceptedTeam = -2;

 protected:
  using CompositeObjectImpl::CompositeObjectImpl;
};
using SpawnPointDouble = tes2::world::ObjectShell<SpawnPointDoubleImpl, tes2::world::CLSID_CompositeObject>;

class TerrainOfSize final : public tes2::geom::TerrainDefaults {
 public:
  explicit TerrainOfSize(float size) : m_size(size) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  float getWorldSizeX() override { return m_size; }
  float getWorldSizeZ() override { return m_size; }
  void setSize(float size) { m_size = size; }

 private:
  float m_size;
};

class SpawnWorld : public TemplateScriptWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  KsSpawnPointManager& manager() { return *getSpawnPointManager(); }
  // A spawn point at the position registered in the group (selected first).
  SpawnPointDouble* addPoint(uint32_t group, const tes2::Vec3& position, tes2::world::IObject* parent = nullptr);
  // The next object made gets this id.
  static void skipToObjectId(int32_t id);

  tes2::tool::test::FakeGame* m_game = nullptr;
  TerrainOfSize m_terrain{1000.0f};
  tes2::geom::ITerrain* m_savedTerrain = nullptr;
  tes2::IBase* m_savedManager = nullptr;
  std::vector<tes2::world::IObject*> m_objects;
};

}  // namespace orka::ks::test
