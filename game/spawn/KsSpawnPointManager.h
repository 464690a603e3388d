#pragma once
// The game's spawn point manager: numbered spawn groups of spawn points, the
// registry of object spawners by OS id, and the replicated group state that
// clients' maps show. Replaces the world's spawn point manager at start-up.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/world/EntryAndSpawnPoints.h"

namespace orka::ks {

class IKsObjectSpawner;
class SpawnPointManagerNetworkable;
class SpawnLineDisplay;
struct SpawnLine;

constexpr tes2::ClassId CLSID_KsSpawnPointManager = 50312;

using tes2::world::ISpawnPoint;

class SpawnGroup {
 public:
  // A group whose only points refuse, or that is switched off, refuses too.
  bool canSpawn(bool isAi);
  // On a server recomputed first when marked dirty.
  tes2::Vec3 getPosition();
  // The average of the points whose carrier is not critically damaged.
  void recomputePosition();
  // A random point that accepts isAi and the group's team, or null.
  ISpawnPoint* getRandomSpawnPoint(bool isAi);

  int32_t team = -1;
  tes2::Vec3 position;
  std::string icon;
  bool active = true;
  bool enableToChangeTeam = true;
  std::vector<ISpawnPoint*> spawnPoints;
  bool positionDirty = true;
  bool onlyForAI = false;
  bool onlyForHuman = false;
};

class KsSpawnPointManager final : public tes2::world::ISpawnPointManager {
 public:
  KsSpawnPointManager();
  ~KsSpawnPointManager();
  KsSpawnPointManager(const KsSpawnPointManager&) = delete;
  KsSpawnPointManager& operator=(const KsSpawnPointManager&) = delete;

  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  // Joins the current group; false without one or for something not an object.
  bool addSpawnPoint(ISpawnPoint* spawnPoint) override;
  // Leaves its template's group; the spawn point when it was registered, else null.
  ISpawnPoint* removeSpawnPoint(ISpawnPoint* spawnPoint) override;
  // Deletes every group; registered spawn points and spawners stay.
  void clear() override;

  // Creates the group when needed; numbers above 127 are reported but taken.
  void selectGroup(uint32_t number);
  uint32_t getCurrentGroupNumber() const { return m_currentGroup; }
  SpawnGroup* getCurrentGroup() { return getGroup(m_currentGroup); }
  SpawnGroup* getGroup(uint32_t number);
  void markGroupDirty(int32_t number);
  // Groups of the team that have spawn points; refilled on every call.
  const std::vector<uint32_t>& getGroupNumbersOfTeam(int32_t team);
  bool hasChangeableGroupOfOtherTeam(int32_t team);
  const std::map<uint32_t, std::unique_ptr<SpawnGroup>>& groups() const { return m_groups; }
  const std::vector<ISpawnPoint*>& spawnPoints() const { return m_spawnPoints; }

  // Spawners by OS id.
  const std::vector<IKsObjectSpawner*>* getObjectSpawners(int32_t osId);
  void addObjectSpawner(int32_t osId, IKsObjectSpawner* spawner);
  void removeObjectSpawner(IKsObjectSpawner* spawner);

  // The editor's display aids and id lists.
  void setShowDummy(bool on);
  bool getShowDummy() const { return m_showDummy; }
  void collectLines();
  void drawLines();
  std::string listSpawnPoints();
  std::string listControlPoints();
  std::string listObjectSpawners();
  // The collected lines as they stand (drawLines drops those whose object is gone).
  const std::vector<SpawnLine>& lines();

  // The networkable face (also what queryInterface answers for it); null without memory.
  SpawnPointManagerNetworkable* networkable() { return m_networkable; }

 private:
  SpawnLineDisplay& lineDisplay();

  uint32_t m_refCount = 1;
  std::vector<ISpawnPoint*> m_spawnPoints;
  std::map<uint32_t, std::unique_ptr<SpawnGroup>> m_groups;
  // No group is ever numbered this, so nothing is current before selectGroup.
  uint32_t m_currentGroup = 0xffffffffu;
  std::vector<uint32_t> m_teamList;
  std::map<int32_t, std::vector<IKsObjectSpawner*>> m_spawners;
  bool m_showDummy = false;
  std::unique_ptr<SpawnLineDisplay> m_lines;
  SpawnPointManagerNetworkable* m_networkable = nullptr;
};

// The manager behind the world's spawn point manager singleton, or null.
KsSpawnPointManager* getSpawnPointManager();

// The random number draw getRandomSpawnPoint uses; tests inject their own.
using SpawnRandom = std::function<uint32_t()>;
void setSpawnRandom(SpawnRandom random);

}  // namespace orka::ks
