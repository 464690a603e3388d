#pragma once
// Obstacle: a static object that hurts the soldiers touching it. The soldier
// applies the damage from its own collision handling; the obstacle only tells
// its parts it was touched by anything else.
#include <cstddef>

#include "engine/world/Bundle.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class ObstacleImpl : public tes2::world::BundleImpl {
 public:
  // From the obstacle pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // True for a soldier; anything else sends the obstacle event 0 and gets false.
  bool handleCollision(tes2::world::IObject* other, const tes2::world::ObjectContact& contact) override;

 protected:
  explicit ObstacleImpl(tes2::world::IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {}
  ~ObstacleImpl() override = default;
};

using Obstacle = tes2::world::ObjectShell<ObstacleImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& obstaclePool();

}  // namespace orka::ks
