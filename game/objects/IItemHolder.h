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
  // Files the item at the index (-1: the holder chooses); false when refused.
  virtual bool addItem(tes2::world::IObject* item, int32_t index) = 0;
  virtual void removeItemObject(tes2::world::IObject* item) = 0;

 protected:
  ~IItemHolder() override = default;
};

}  // namespace orka::ks
