#pragma once
// The item view of the templates a soldier can hold (items, kits, flags and
// hand fire arms): the slot the holder files the item at and its type.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::ks {

constexpr tes2::InterfaceId IID_IItemTemplate = 50330;

class IItemTemplate : public tes2::IBase {
 public:
  virtual void setItemIndex(int32_t index) = 0;
  virtual int32_t getItemIndex() = 0;
  virtual void setItemType(int32_t type) = 0;
  virtual int32_t getItemType() = 0;
};

}  // namespace orka::ks
