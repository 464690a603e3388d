#pragma once
// KitTemplate (class and family 38038): the equipment a soldier spawns with,
// an item whose children are the arms and kit parts he receives. Besides its
// own family it answers the item family, so the item commands reach kits.
// The change-team page reads the per-index icons and names; like the item it
// writes only the bundle's lines.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/templates/GameEnumerations.h"
#include "game/templates/ItemTemplate.h"

namespace orka::ks {

class KitTemplate : public ItemTemplate {
 public:
  KitTemplate() { yawSpeed = 0.0f; }

  ClassId getClassId() override { return CLSID_KitTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A Kit from the item pool; null ("mem err") without it.
  tes2::world::IObject* createObject() override;

  // An index already present keeps its text; the new one is dropped.
  void setKitIcon(int32_t index, const std::string& icon) { m_kitIcons.emplace(index, icon); }
  void setKitName(int32_t index, const std::string& name) { m_kitNames.emplace(index, name); }
  void setKitActiveName(int32_t index, const std::string& name) { m_kitActiveNames.emplace(index, name); }
  // The text of the index, empty when it has none.
  std::string getKitIcon(int32_t index) const { return textAt(m_kitIcons, index); }
  std::string getKitName(int32_t index) const { return textAt(m_kitNames, index); }
  std::string getKitActiveName(int32_t index) const { return textAt(m_kitActiveNames, index); }

  float timeToLiveAfterDeath = 30.0f;
  int32_t kitType = KTUnknown;
  int32_t kitTeam = 0;
  std::string healthBarIcon;
  std::string healthBarFullIcon;
  std::vector<std::string> weaponIcons;
  // The item indexes of the first kit built, in child order: the soldier's
  // preferred-item order.
  std::vector<int32_t> itemIndexes;

 protected:
  ~KitTemplate() override = default;

 private:
  static std::string textAt(const std::map<int32_t, std::string>& texts, int32_t index);

  std::map<int32_t, std::string> m_kitIcons;
  std::map<int32_t, std::string> m_kitNames;
  std::map<int32_t, std::string> m_kitActiveNames;
};

}  // namespace orka::ks
