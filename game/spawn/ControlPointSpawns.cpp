// What a control point changes in the spawn groups and object spawners it
// hands over: these reach the spawn point manager, which sits above the
// templates.
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::ks {

void ControlPointImpl::setSpawnGroupTeam(int32_t group, int32_t team) {
  KsSpawnPointManager* manager = getSpawnPointManager();
  if (!manager) return;
  SpawnGroup* found = manager->getGroup(static_cast<uint32_t>(group));
  if (found && found->enableToChangeTeam) found->team = team;
}

void ControlPointImpl::setSpawnersOfGroup(bool on) {
  const int32_t group = pointTemplate()->objectSpawnerId;
  KsSpawnPointManager* manager = getSpawnPointManager();
  if (group == -1 || !manager) return;
  const std::vector<IKsObjectSpawner*>* spawners = manager->getObjectSpawners(group);
  if (!spawners) return;
  for (IKsObjectSpawner* spawner : *spawners) {
    spawner->setTeam(m_owner);
    spawner->setActive(on);
  }
}

}  // namespace orka::ks
