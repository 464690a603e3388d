#include "game/spawn/KsSpawnPointManager.h"

#include <algorithm>
#include <new>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldModule.h"
#include "game/spawn/IKsSpawnPoint.h"
#include "game/spawn/SpawnLineDisplay.h"
#include "game/spawn/SpawnPointManagerNetworkable.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::ks {

using tes2::Vec3;
using tes2::world::IObject;

namespace {

SpawnRandom& spawnRandom() {
  static SpawnRandom random;
  return random;
}

uint32_t drawRandom() {
  if (spawnRandom()) return spawnRandom()();
  return static_cast<uint32_t>(tes2::sharedRandom().next());
}

IKsSpawnPoint* gamePoint(ISpawnPoint* point) { return dynamic_cast<IKsSpawnPoint*>(point); }

IObject* objectOf(tes2::IBase* base) {
  return base ? static_cast<IObject*>(base->queryInterface(tes2::world::IID_IObject)) : nullptr;
}

bool pointAccepts(ISpawnPoint* point, bool isAi, int32_t team) {
  IKsSpawnPoint* game = gamePoint(point);
  return game && game->canSpawn(isAi, team);
}

// The first armour up the parent chain decides whether the carrier is wrecked.
bool onCriticalCarrier(IObject* object) {
  for (IObject* o = object; o; o = o->getParent()) {
    if (auto* armor = static_cast<tes2::world::IArmor*>(
            o->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor)))
      return armor->isCritical();
  }
  return false;
}

}  // namespace

bool isSpawnServer() { return tes2::world::g_game && tes2::world::g_game->queryInterface(tes2::world::IID_IGameServer); }

void setSpawnRandom(SpawnRandom random) { spawnRandom() = std::move(random); }

bool SpawnGroup::canSpawn(bool isAi) {
  if (!active) return false;
  if (!isSpawnServer()) return true;
  if ((isAi && onlyForHuman) || (!isAi && onlyForAI)) return false;
  return std::any_of(spawnPoints.begin(), spawnPoints.end(),
                     [&](ISpawnPoint* p) { return pointAccepts(p, isAi, team); });
}

Vec3 SpawnGroup::getPosition() {
  if (positionDirty && isSpawnServer()) recomputePosition();
  return position;
}

void SpawnGroup::recomputePosition() {
  position = Vec3();
  int count = 0;
  for (ISpawnPoint* point : spawnPoints) {
    IObject* object = objectOf(point);
    if (!object || onCriticalCarrier(object)) continue;
    position = position + object->getTransform().row(3);
    ++count;
  }
  if (count > 1) position = position * (1.0f / static_cast<float>(count));
  positionDirty = false;
}

ISpawnPoint* SpawnGroup::getRandomSpawnPoint(bool isAi) {
  std::vector<ISpawnPoint*> candidates;
  for (ISpawnPoint* point : spawnPoints)
    if (pointAccepts(point, isAi, team)) candidates.push_back(point);
  if (candidates.empty()) return nullptr;
  return candidates[drawRandom() % static_cast<uint32_t>(candidates.size())];
}

KsSpawnPointManager::KsSpawnPointManager()
    : m_networkable(new (std::nothrow) SpawnPointManagerNetworkable(this)) {}

KsSpawnPointManager::~KsSpawnPointManager() {
  if (m_networkable) {
    m_networkable->detachManager();
    m_networkable->release();
  }
}

uint32_t KsSpawnPointManager::release() {
  const uint32_t left = --m_refCount;
  if (left == 0) delete this;
  return left;
}

tes2::IBase* KsSpawnPointManager::queryInterface(tes2::InterfaceId iid) {
  if (iid == tes2::IID_IBase || iid == tes2::world::IID_ISpawnPointManager) return this;
  if (iid == tes2::net::CINetworkable) return m_networkable;
  return nullptr;
}

bool KsSpawnPointManager::addSpawnPoint(ISpawnPoint* spawnPoint) {
  if (!objectOf(spawnPoint)) return false;
  SpawnGroup* group = getCurrentGroup();
  if (!group) return false;
  m_spawnPoints.push_back(spawnPoint);
  group->spawnPoints.push_back(spawnPoint);
  group->positionDirty = true;
  return true;
}

ISpawnPoint* KsSpawnPointManager::removeSpawnPoint(ISpawnPoint* spawnPoint) {
  if (!spawnPoint) return nullptr;
  if (IKsSpawnPoint* game = gamePoint(spawnPoint)) {
    if (SpawnGroup* group = getGroup(static_cast<uint32_t>(game->getGroupNumber()))) {
      auto& points = group->spawnPoints;
      auto it = std::find(points.begin(), points.end(), spawnPoint);
      if (it != points.end()) points.erase(it);
      group->positionDirty = true;
    }
  }
  auto it = std::find(m_spawnPoints.begin(), m_spawnPoints.end(), spawnPoint);
  if (it == m_spawnPoints.end()) return nullptr;
  m_spawnPoints.erase(it);
  return spawnPoint;
}

void KsSpawnPointManager::clear() { m_groups.clear(); }

void KsSpawnPointManager::selectGroup(uint32_t number) {
  if (number > 127) ORKA_LOG(tes2::DTError) << "ZNQ: group nr out of range!";
  if (!m_groups.count(number)) {
    std::unique_ptr<SpawnGroup> group(new (std::nothrow) SpawnGroup());
    if (!group) return;
    m_groups.emplace(number, std::move(group));
  }
  m_currentGroup = number;
}

SpawnGroup* KsSpawnPointManager::getGroup(uint32_t number) {
  auto it = m_groups.find(number);
  return it == m_groups.end() ? nullptr : it->second.get();
}

void KsSpawnPointManager::markGroupDirty(int32_t number) {
  if (SpawnGroup* group = getGroup(static_cast<uint32_t>(number))) group->positionDirty = true;
}

const std::vector<uint32_t>& KsSpawnPointManager::getGroupNumbersOfTeam(int32_t team) {
  m_teamList.clear();
  for (const auto& [number, group] : m_groups)
    if (group->team == team && !group->spawnPoints.empty()) m_teamList.push_back(number);
  return m_teamList;
}

bool KsSpawnPointManager::hasChangeableGroupOfOtherTeam(int32_t team) {
  return std::any_of(m_groups.begin(), m_groups.end(), [&](const auto& entry) {
    const SpawnGroup& g = *entry.second;
    return g.team != team && !g.spawnPoints.empty() && g.enableToChangeTeam;
  });
}

const std::vector<IKsObjectSpawner*>* KsSpawnPointManager::getObjectSpawners(int32_t osId) {
  auto it = m_spawners.find(osId);
  return it == m_spawners.end() ? nullptr : &it->second;
}

void KsSpawnPointManager::addObjectSpawner(int32_t osId, IKsObjectSpawner* spawner) {
  if (spawner) m_spawners[osId].push_back(spawner);
}

void KsSpawnPointManager::removeObjectSpawner(IKsObjectSpawner* spawner) {
  if (!spawner) return;
  auto list = m_spawners.find(spawner->getOSId());
  if (list == m_spawners.end()) return;
  IObject* own = dynamic_cast<IObject*>(spawner);
  auto& entries = list->second;
  auto it = std::find_if(entries.begin(), entries.end(), [&](IKsObjectSpawner* s) {
    if (s == spawner) return true;
    IObject* other = dynamic_cast<IObject*>(s);
    return own && other && own->getId() == other->getId();
  });
  if (it != entries.end()) entries.erase(it);
}

KsSpawnPointManager* getSpawnPointManager() {
  tes2::IBase* singleton = tes2::world::g_spawnPointManager;
  return singleton ? dynamic_cast<KsSpawnPointManager*>(singleton) : nullptr;
}

}  // namespace orka::ks
