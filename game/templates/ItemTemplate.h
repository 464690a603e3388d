#pragma once
// ItemTemplate: things a soldier picks up. Kits and flags extend it. It keeps
// the slot and type a holder files the item under, its team and how fast it
// turns while it lies about. It writes only the bundle's lines.
#include <cstdint>

#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/IItemTemplate.h"

namespace orka::ks {

class ItemTemplate : public tes2::world::BundleTemplate, public IItemTemplate {
 public:
  ItemTemplate() = default;

  uint32_t addRef() override { return BundleTemplate::addRef(); }
  uint32_t release() override { return BundleTemplate::release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  tes2::ClassId getClassId() override { return CLSID_ItemTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // An Item from the item pool; null ("mem err") without it.
  tes2::world::IObject* createObject() override;

  void setItemIndex(int32_t index) override { m_itemIndex = index; }
  int32_t getItemIndex() override { return m_itemIndex; }
  void setItemType(int32_t type) override { m_itemType = type; }
  int32_t getItemType() override { return m_itemType; }

  virtual void setTeam(int32_t team) { m_team = team; }
  virtual int32_t getTeam() { return m_team; }
  virtual void setTeamChange(bool allowed) { m_teamChange = allowed; }
  virtual bool getTeamChange() { return m_teamChange; }

  float yawSpeed = 1.0f;

 protected:
  ~ItemTemplate() override = default;

 private:
  int32_t m_itemIndex = -1;
  int32_t m_itemType = -1;
  int32_t m_team = -1;
  bool m_teamChange = false;
};

}  // namespace orka::ks
