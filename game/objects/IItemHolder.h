#pragma once
// A soldier's items by item index, as the items themselves use it when they
// are picked up or dropped. The soldier answers it.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

constexpr tes2::InterfaceId IID_IItemHolder = 50333;

class IItemHolder : public tes2::IBase {
 public:
  // Whether the item could be filed at the index (outside the valid range:
  // at its own index) without displacing another.
  virtual bool isAddItemOk(tes2::world::IObject* item, int32_t index) = 0;
  // Files the item at the index (outside the valid range: at its own index);
  // false when refused.
  virtual bool addItem(tes2::world::IObject* item, int32_t index) = 0;
  virtual tes2::world::IObject* getItem(int32_t index) = 0;
  // The removed item, or null when the holder does not file it.
  virtual tes2::world::IObject* removeItemObject(tes2::world::IObject* item) = 0;
  virtual tes2::world::IObject* removeItem(int32_t index) = 0;
  // The item type of the kits the holder may take.
  virtual void setItemHolderKey(int32_t key) = 0;
  virtual int32_t getItemHolderKey() = 0;

 protected:
  ~IItemHolder() override = default;
};

}  // namespace orka::ks
