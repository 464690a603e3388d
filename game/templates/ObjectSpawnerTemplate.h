#pragma once
// ObjectSpawnerTemplate (class and family 38049): a point in a level that
// keeps spawning an object, as a rule a vehicle, for the team that holds it.
// The spawner object reads these fields when it is built and while it runs.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Vec.h"
#include "engine/world/ObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class ObjectSpawnerTemplate : public tes2::world::SimpleObjectTemplate {
 public:
  ObjectSpawnerTemplate() = default;

  ClassId getClassId() override { return CLSID_ObjectSpawnerTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  tes2::world::IObject* createObject() override;
  bool writeScript(tes2::io::IBasicStream* out) override;

  // A team that already has a template keeps it.
  void setObjectTemplate(int32_t team, const std::string& name) { objectTemplates.emplace(team, name); }
  // Every name in ascending team order, each followed by a newline.
  std::string getObjectTemplates() const;
  // The delay between spawns with players of maxPlayers in the game: the
  // shortest on a full server, the longest on an empty one.
  float spawnDelay(int32_t players, int32_t maxPlayers) const;

  std::string effectOnSpawn;
  std::map<int32_t, std::string> objectTemplates;
  float minSpawnDelay = 30.0f;
  float maxSpawnDelay = 60.0f;
  float timeToLive = 30.0f;
  float distance = 100.0f;  // a vehicle this near its spawner counts as attended
  int32_t team = 0;
  bool spawnDelayAtStart = false;
  bool activeAtStart = true;
  int32_t nrOfObjectToSpawn = -1;  // -1: unlimited
  uint32_t maxNrOfObjectSpawned = 1;
  float radius = 5.0f;
  float useButtonRadius = 0.0f;
  tes2::Vec3 spawnOffset;
  float damageWhenLost = 1.0f;  // per second to an abandoned vehicle
  bool holdObject = false;
  bool teamOnVehicle = false;

 protected:
  ~ObjectSpawnerTemplate() override = default;
};

}  // namespace orka::ks
