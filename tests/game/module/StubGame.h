#pragma once
// A game root with nothing behind it: the module tests only ask it for interfaces.
#include "engine/world/IGame.h"

namespace orka::ks::test {

class StubGame : public tes2::world::IGame {
 public:
  std::string getSavePath() override { return {}; }
  bool isAiLevel() override { return false; }
  void removeObject(tes2::world::IObject*) override {}
  void handleProjectileCollision(tes2::world::IObject*, tes2::world::IObject*, const tes2::Vec3&,
                                 const tes2::Vec3&, const tes2::Vec3&, int32_t, int32_t) override {}
  void createExplosion(const tes2::Vec3&, float, int32_t, float, int32_t, int32_t, int32_t, int32_t, float,
                       tes2::world::IObject*, float, bool, int32_t) override {}
  void handleObjectCollision(tes2::world::IObject*, tes2::world::IObject*, const tes2::Vec3&,
                             const tes2::Vec3&, const tes2::Vec3&, int32_t, int32_t) override {}
};

}  // namespace orka::ks::test
