#pragma once
// Item: what a soldier carries in an item slot. Kits and flags are items. It
// knows its owner, its type and team, whether it is raised, and turns in
// place while it lies free in the world.
#include <cstddef>
#include <cstdint>

#include "engine/world/Bundle.h"
#include "game/objects/ItemPart.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class ItemTemplate;

constexpr tes2::ClassId CLSID_ItemNetworkable = 39005;

class ItemImpl : public tes2::world::BundleImpl {
 public:
  // From the item pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void update(float tickTime, uint32_t updateFlags) override;
  void createNetworkable() override;

  // The item interface; kits and flags may extend each.
  virtual void pickUp(tes2::world::IPlayer* player, tes2::world::IObject* holder);
  virtual void drop(tes2::world::IPlayer* player, tes2::world::IObject* holder);
  virtual void setOwnerId(int32_t id) { m_ownerId = id; }
  virtual int32_t getOwnerId() { return m_ownerId; }
  virtual void setItemType(int32_t type) { m_itemType = type; }
  virtual int32_t getItemType() { return m_itemType; }
  virtual bool activate();
  virtual void deactivate();
  virtual int32_t getItemIndex();
  virtual bool isSelectable() { return true; }

  virtual bool isActive() { return m_active; }
  // Kept only when the template lets the item change teams.
  virtual void setTeam(int32_t team);
  virtual int32_t getTeam() { return m_team; }

  ItemTemplate* itemTemplate() const;
  IItem* itemPart() { return &m_part; }

 protected:
  explicit ItemImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~ItemImpl() override = default;

 private:
  ItemPart<ItemImpl> m_part{*this};
  int32_t m_ownerId = -1;
  int32_t m_itemType = -1;
  bool m_active = true;
  int32_t m_team = -1;
};

using Item = tes2::world::ObjectShell<ItemImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& itemPool();

}  // namespace orka::ks
