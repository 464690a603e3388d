#pragma once
// The response component of objects without collision physics: others test
// against its geometry; it gathers and answers no contacts itself.
#include <cstddef>

#include "engine/world/physics/ResponseBase.h"

namespace orka::tes2::world {

class StaticResponsePhysics final : public ResponseBase {
 public:
  StaticResponsePhysics() = default;
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  ClassId getClassId() override { return CLSID_StaticResponsePhysics; }

 private:
  ~StaticResponsePhysics() override = default;
};

}  // namespace orka::tes2::world
