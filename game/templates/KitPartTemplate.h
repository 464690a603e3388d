#pragma once
// KitPartTemplate (class and family 38051): equipment worn on a bone of the
// soldier's skeleton, with a geometry per team. The bone is kept as its id in
// the global bone name table, so a soldier finds it in any skeleton. Writes
// only the bundle's lines.
#include <cstdint>
#include <map>
#include <string>

#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class KitPartTemplate : public tes2::world::BundleTemplate {
 public:
  KitPartTemplate() = default;

  ClassId getClassId() override { return CLSID_KitPartTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A KitPart from the kit part pool; null ("mem err" logged) without it.
  tes2::world::IObject* createObject() override;
  // False here; active kit part templates answer true.
  virtual bool isActive() const { return false; }

  // Files the name with the bone names (case-insensitive; added when absent)
  // and keeps its id. The name is taken as written: no "_" to blanks here.
  void setBoneName(const std::string& name);
  // The table's name for the id, "Invalid bone name index" before any is set.
  const std::string& getBoneName() const;
  uint16_t getBoneId() const { return m_boneId; }
  void setCopyLinksCount(int32_t count) { m_copyLinksCount = count; }
  int32_t getCopyLinksCount() const { return m_copyLinksCount; }

  // A team already present keeps its geometry.
  void setTeamGeometry(int32_t team, const std::string& geometry) { m_teamGeometries.emplace(team, geometry); }
  // The geometry of the team, else of team 0; null when neither has one.
  const std::string* geometryForTeam(int32_t team) const;

 protected:
  ~KitPartTemplate() override = default;

 private:
  // Scripts set both; these starts name no bone and copy no links.
  uint16_t m_boneId = 0xFFFF;  // no bone
  int32_t m_copyLinksCount = 0;
  std::map<int32_t, std::string> m_teamGeometries;
};

}  // namespace orka::ks
