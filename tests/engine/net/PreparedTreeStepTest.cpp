// The server prepares a player's vehicle tree (group flag on, the tree's own
// node step), runs the full physics pass, then the tree's collision: with the
// world's tree physics the full pass leaves the prepared tree out, so each of
// its nodes moves one fixed step's distance a step, as a node that only the
// full pass moves does.
#include <gtest/gtest.h>

#include "engine/net/ObjectTree.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace orka::tes2::net {
namespace {

using world::test::c_tick;

TEST(PreparedTreeStep, APreparedTreeMovesOnceAStepLikeOneOnlyTheFullPassMoves) {
  world::test::PhysicsScene scene;
  IObjectTreePhysics* previous = g_objectTreePhysics;
  g_objectTreePhysics = &worldTreePhysics();
  // High above the ground: only their velocity and gravity move them.
  world::IObject* driven = scene.box({0.0f, 50.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  world::IObject* idle = scene.box({0.0f, 50.0f, 200.0f}, {1.0f, 1.0f, 1.0f});
  for (world::IObject* object : {driven, idle}) world::physicsNodeOf(object)->setVelocity({10.0f, 0.0f, 0.0f});
  const Vec3 drivenStart = driven->getPosition();
  const Vec3 idleStart = idle->getPosition();
  constexpr int c_steps = 3;
  for (int i = 0; i < c_steps; ++i) {
    setUpdateGroupRecursive(driven, false);
    updatePhysicsTree(driven, false, c_tick);
    scene.nodes().update(c_tick, nullptr);
    scene.responses().collide(c_tick, nullptr);
    collideObjectTree(driven, false, c_tick);
    resetUpdateGroupRecursive(driven, false);
  }
  const Vec3 driven3 = driven->getPosition() - drivenStart;
  const Vec3 idle3 = idle->getPosition() - idleStart;
  EXPECT_NEAR(driven3.x, 10.0f * c_tick * c_steps, 1e-3f);
  EXPECT_NEAR(driven3.x, idle3.x, 1e-5f);
  EXPECT_NEAR(driven3.y, idle3.y, 1e-5f);
  // The flag is down again after the step: the full pass takes the node back.
  EXPECT_FALSE(world::physicsNodeOf(driven)->isSuspended());
  g_objectTreePhysics = previous;
}

}  // namespace
}  // namespace orka::tes2::net
