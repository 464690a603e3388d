#pragma once
// The filter every object query takes, and the filter over flag bits.
#include <cstdint>

#include "engine/world/IObject.h"

namespace orka::tes2::world {

class IObjectFilter {
 public:
  virtual bool accept(IObject* object) = 0;
  // A mask holding OFRoot asks for root objects only, without their children.
  virtual uint32_t getFlags() = 0;
  virtual bool acceptSecondary(IObject* object) = 0;

 protected:
  ~IObjectFilter() = default;
};

// Accepts objects whose flag word holds every bit of the mask (an empty mask accepts all).
class ObjectFlagFilter final : public IObjectFilter {
 public:
  explicit ObjectFlagFilter(uint32_t mask) : m_mask(mask) {}
  bool accept(IObject* object) override { return (object->getFlags() & m_mask) == m_mask; }
  uint32_t getFlags() override { return m_mask; }
  bool acceptSecondary(IObject*) override { return true; }

 private:
  uint32_t m_mask;
};

}  // namespace orka::tes2::world
