#pragma once
// ControlPointTemplate (class and family 38053): a capturable place. Teams
// take it by standing in its radius; the owner gets its spawn groups and
// object spawners and earns its area values. It extends the animated bundle
// and answers that family too, but writes only the bundle's lines and its own.
#include <cstdint>
#include <map>
#include <string>

#include "game/templates/AnimatedBundleTemplate.h"

namespace orka::ks {

class ControlPointTemplate : public AnimatedBundleTemplate {
 public:
  ControlPointTemplate() = default;

  ClassId getClassId() override { return CLSID_ControlPointTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A control point from the world's object pool; null while there is none.
  tes2::world::IObject* createObject() override;
  bool writeScript(tes2::io::IBasicStream* out) override;

  void setAreaValue(uint32_t value) { areaValueTeam1 = areaValueTeam2 = value; }
  // A team that already has a geometry keeps its first.
  void setTeamGeometry(int32_t team, const std::string& name) { teamGeometries.emplace(team, name); }
  // The geometry shown for the team; empty when it has none.
  std::string teamGeometry(int32_t team) const;

  float radius = 10.0f;
  int32_t team = 0;
  std::string controlPointName;
  std::map<int32_t, std::string> teamGeometries;
  float timeToGetControl = 5.0f;
  float timeToLoseControl = 5.0f;
  bool disableIfEnemyInsideRadius = false;
  bool disableWhenLosingControl = false;
  bool loseControlWhenEnemyClose = true;
  bool loseControlWhenNotClose = false;
  bool unableToChangeTeam = false;
  uint32_t minNrToTakeControl = 1;
  int32_t spawnGroupId = -1;
  // When set, team 2's group; spawnGroupId is then team 1's.
  int32_t secondSpawnGroupId = -1;
  int32_t objectSpawnerId = -1;
  // 0: any team; 4294967295 counts as 0 when an owner loses the point by absence.
  uint32_t onlyTakeableByTeam = 0;
  uint32_t areaValueTeam1 = 0;
  uint32_t areaValueTeam2 = 0;

 protected:
  ~ControlPointTemplate() override = default;
};

}  // namespace orka::ks
