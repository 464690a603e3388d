#pragma once
// FlagTemplate (class and family 38042): the flag of capture-the-flag levels,
// an item a soldier carries in item slot 7, where the flag base looks for it.
// It answers the item family too, so the item's commands (team among them)
// reach it; it writes only the bundle's lines.
#include "game/templates/ItemTemplate.h"

namespace orka::ks {

// The item slot a carried flag occupies.
constexpr int32_t c_flagItemIndex = 7;

class FlagTemplate : public ItemTemplate {
 public:
  FlagTemplate() { setItemIndex(c_flagItemIndex); }

  ClassId getClassId() override { return CLSID_FlagTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A Flag from the flag pool; null ("mem err") without it.
  tes2::world::IObject* createObject() override;

  // Metres within which the flag acts on soldiers.
  float radius = 0.0f;
  // Seconds a dropped flag waits before it goes back to its base.
  float timeToReSpawn = -1.0f;

 protected:
  ~FlagTemplate() override = default;
};

}  // namespace orka::ks
