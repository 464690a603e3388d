#pragma once
// A world for projectile tests: the headless physics scene (registry, object
// manager, node and response managers, flat ground), a template manager with
// the engine's and the game's type names, the game template module's
// commands and projectile pool, the main console, and a game root double
// whose clock the fixed steps advance.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RefCounted.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace orka::ks {
class ProjectileTemplate;
}

namespace orka::ks::test {

using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;

// What the game root was asked to do.
class GameDouble final : public tes2::RefCounted<orka::tes2::test::StubGame> {
 public:
  struct Explosion {
    Vec3 position;
    float radius;
    int32_t material;
    float damage;
    int32_t attacker;
    int32_t team;
    float force;
    IObject* source;
    bool teamKill;
  };

  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IBase ? this : nullptr; }
  void handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) override {
  }
  void createExplosion(const Vec3& position, float radius, int32_t material, float damage, int32_t attacker, int32_t,
                       int32_t team, int32_t, float force, IObject* source, float, bool teamKill, int32_t) override {
    explosions.push_back({position, radius, material, damage, attacker, team, force, source, teamKill});
  }
  double getGameTime() override { return time; }
  void createEffect(const Vec3&, IObjectTemplate* effect, const Vec3&) override { effects.push_back(effect); }

  double time = 0.0;
  std::vector<Explosion> explosions;
  std::vector<IObjectTemplate*> effects;
};

class ProjectileWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the lines on the main console and gives the printed results.
  std::string run(const std::string& lines);
  // The template's script as its writer gives it.
  static std::string script(IObjectTemplate* objectTemplate);
  ProjectileTemplate* projectileTemplate(const std::string& name);
  // One fixed step: the game clock, the objects' pass with the delayed
  // messages, the nodes and the collision pass.
  void step();
  void steps(int count) {
    for (int i = 0; i < count; ++i) step();
  }

  tes2::world::test::PhysicsScene* m_scene = nullptr;
  GameDouble* m_game = nullptr;
};

}  // namespace orka::ks::test
