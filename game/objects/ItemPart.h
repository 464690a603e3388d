#pragma once
// The item interface of an object that is an item by another base (items,
// hand fire arms): every call goes to the owner's operation of the same name
// and the count is the owner's.
#include "game/objects/IItem.h"

namespace orka::ks {

template <class Owner>
class ItemPart final : public IItem {
 public:
  explicit ItemPart(Owner& owner) : m_owner(owner) {}
  uint32_t addRef() override { return m_owner.addRef(); }
  uint32_t release() override { return m_owner.release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
  void pickUp(tes2::world::IPlayer* p, tes2::world::IObject* h) override { m_owner.pickUp(p, h); }
  void drop(tes2::world::IPlayer* p, tes2::world::IObject* h) override { m_owner.drop(p, h); }
  void setOwnerId(int32_t id) override { m_owner.setOwnerId(id); }
  int32_t getOwnerId() override { return m_owner.getOwnerId(); }
  void setItemType(int32_t type) override { m_owner.setItemType(type); }
  int32_t getItemType() override { return m_owner.getItemType(); }
  bool activate() override { return m_owner.activate(); }
  void deactivate() override { m_owner.deactivate(); }
  int32_t getItemIndex() override { return m_owner.getItemIndex(); }
  bool isSelectable() override { return m_owner.isSelectable(); }

 private:
  Owner& m_owner;
};

}  // namespace orka::ks
