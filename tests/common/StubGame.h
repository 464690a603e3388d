#pragma once
// A game root whose world callbacks do nothing: test games derive from it and
// override only what they watch.
#include <string>

#include "engine/world/IGame.h"

namespace orka::tes2::test {

class StubGame : public world::IGame {
 public:
  std::string getSavePath() override { return {}; }
  bool isAiLevel() override { return false; }
  void removeObject(world::IObject*) override {}
  void handleProjectileCollision(world::IObject*, world::IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                                 int32_t) override {}
  void createExplosion(const Vec3&, float, int32_t, float, int32_t, int32_t, int32_t, int32_t, float, world::IObject*,
                       float, bool, int32_t) override {}
  void handleObjectCollision(world::IObject*, world::IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                             int32_t) override {}
};

}  // namespace orka::tes2::test
