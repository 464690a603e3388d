#pragma once
// What a control point asks of parts of the game that arrive with their own
// code: the spawn point manager's spawn groups and object spawner groups, the
// object spawners it hands over and the HUD's capture announcement. Until
// those land (and in tests) the globals stay null and the point goes without.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "game/objects/IAnimatedBundle.h"

namespace orka::ks {

// A spawn group as the spawn point manager keeps it.
struct KsSpawnGroup {
  int32_t team = 0;
  // Set by SpawnPointManager.groupEnableToChangeTeam; without it the team stays.
  bool groupEnableToChangeTeam = false;
};

// The server's object spawner as its owners drive it.
class ObjectSpawner {
 public:
  virtual void setTeam(int32_t team) = 0;
  virtual void setActive(bool active) = 0;

 protected:
  ~ObjectSpawner() = default;
};

class KsSpawnPointManager {
 public:
  // The group of that number (0..127), or null.
  virtual KsSpawnGroup* getGroup(int32_t number) = 0;
  // The spawners registered under that spawner-group id, or null.
  virtual const std::vector<ObjectSpawner*>* getSpawnerGroup(int32_t id) = 0;

 protected:
  ~KsSpawnPointManager() = default;
};
extern KsSpawnPointManager* g_ksSpawnPointManager;

// The HUD's announcement of a control point passing from one owner to another.
class IControlPointHud {
 public:
  virtual void controlPointChanged(int32_t oldOwner, int32_t newOwner, int32_t pointIndex) = 0;

 protected:
  ~IControlPointHud() = default;
};
extern IControlPointHud* g_controlPointHud;

}  // namespace orka::ks
