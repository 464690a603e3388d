#pragma once
// What a soldier's item holder needs of anything it carries: items, kits,
// flags and hand fire arms answer it.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks {

constexpr tes2::InterfaceId IID_IItem = 50332;

class IItem : public tes2::IBase {
 public:
  // The player becomes the owner and the holder's item holder files the item.
  virtual void pickUp(tes2::world::IPlayer* player, tes2::world::IObject* holder) = 0;
  // No owner any more; the holder's item holder lets the item go.
  virtual void drop(tes2::world::IPlayer* player, tes2::world::IObject* holder) = 0;
  virtual void setOwnerId(int32_t id) = 0;
  // -1 while nobody holds the item.
  virtual int32_t getOwnerId() = 0;
  virtual void setItemType(int32_t type) = 0;
  virtual int32_t getItemType() = 0;
  // Raises the item; false when it already was.
  virtual bool activate() = 0;
  virtual void deactivate() = 0;
  // The slot the template files the item at; -1 when unset.
  virtual int32_t getItemIndex() = 0;
  virtual bool isSelectable() = 0;

 protected:
  ~IItem() override = default;
};

// The world object the item interface belongs to (items answer it through a
// part of their own, so no cast reaches the object); null for null.
tes2::world::IObject* objectOfItem(IItem* item);

}  // namespace orka::ks
