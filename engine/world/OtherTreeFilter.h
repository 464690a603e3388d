#pragma once
// Collision objects outside one object tree: line queries that must not meet
// the asker's own body (a followed vehicle, a soldier laying a mine).
#include <cstdint>

#include "engine/world/IObjectFilter.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/RootParent.h"

namespace orka::tes2::world {

class OtherTreeCollisionFilter final : public IObjectFilter {
 public:
  explicit OtherTreeCollisionFilter(IObject* ownRoot) : m_ownRoot(ownRoot) {}
  bool accept(IObject* object) override {
    return (object->getFlags() & OFCollision) && getRootParent(object) != m_ownRoot;
  }
  uint32_t getFlags() override { return OFCollision; }
  bool acceptSecondary(IObject*) override { return true; }

 private:
  IObject* m_ownRoot;
};

}  // namespace orka::tes2::world
