// The server prepares a player's vehicle tree (group flag on, the tree's own
// node step), runs the full physics pass, then the tree's collision: with the
// world's tree physics the full pass leaves the prepared tree out, so each of
// its nodes moves one fixed step's distance a step, as a node that only the
// full pass moves does.
#include <gtest/gtest.h>

#include "engine/net/ObjectTree.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include <algorithm>
#include <vector>

#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/Spring.h"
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


// A sprung car: four driven wheels under its engine, under the body.
struct Car {
  explicit Car(world::test::PhysicsScene& scene) {
    body = scene.box({0.0f, 1.0f, 0.0f}, {1.0f, 0.3f, 2.0f});
    auto* t = new world::EngineTemplate();
    t->engineType = 2;
    t->numberOfGears = 1;
    t->maxRotation = Vec3(1.0f, 0.0f, 1.0f);
    t->maxSpeed = Vec3();  // the throttle stays where the test puts it
    engine = static_cast<world::Engine*>(t->createObject());
    t->release();  // the object keeps its template
    body->addChild(engine);
    scene.keep(engine);
    engine->handleEvent(4, 0);  // taken: the engine runs
    for (float x : {-1.0f, 1.0f})
      for (float z : {-1.5f, 1.5f}) {
        auto* s = new world::SpringTemplate();
        s->strength = 20.0f;
        s->damping = 0.5f;
        s->grip = 4;
        s->setPhysicsBit(world::PBMobile | world::PBCollision | world::PBResponse, true);
        world::IObject* wheel = s->createObject();
        s->release();
        scene.keep(wheel);
        world::test::PhysicsScene::attach(
            wheel, new world::test::BoxGeometry({0.1f, 0.4f, 0.4f}, {Vec3(0.0f, -0.4f, 0.0f)}));
        engine->addChild(wheel);
        wheel->setRelativePosition({x, -0.5f, z});
        wheel->start();
        wheels.push_back(wheel);
      }
  }
  void objectUpdates() {
    engine->update(c_tick, 0);
    for (world::IObject* wheel : wheels) wheel->update(c_tick, 0);
  }
  // A step of nobody's vehicle: the full pass alone.
  void parkedStep(world::test::PhysicsScene& scene) {
    objectUpdates();
    scene.tick();
  }
  // A step of the player's vehicle, as the server runs it.
  void drivenStep(world::test::PhysicsScene& scene) {
    objectUpdates();
    setUpdateGroupRecursive(body, false);
    updatePhysicsTree(body, false, c_tick);
    scene.tick();
    collideObjectTree(body, false, c_tick);
    resetUpdateGroupRecursive(body, false);
  }
  bool atRest() {
    bool all = world::physicsNodeOf(body)->isAtRest();
    for (world::IObject* wheel : wheels) all = all && world::physicsNodeOf(wheel)->isAtRest();
    return all && world::physicsNodeOf(engine)->isAtRest();
  }
  world::IObject* body = nullptr;
  world::Engine* engine = nullptr;
  std::vector<world::IObject*> wheels;
};

// A parked car comes to rest on its springs, wheels and engine with it. In the
// player's hands its tree is stepped on its own, and what reaches it wakes it
// whole: the throttle (its running engine's node), a push, or a body dropped
// on it. It then moves as one that never rested does.
TEST(PreparedTreeStep, ACarAtRestWakesWholeInThePlayersHands) {
  IObjectTreePhysics* previous = g_objectTreePhysics;
  g_objectTreePhysics = &worldTreePhysics();
  enum class Wake { Throttle, Push, Drop };
  struct Case {
    Wake wake;
    int parkedSteps;  // 90: not yet at rest
    const char* name;
  };
  for (Case c : {Case{Wake::Throttle, 90, "throttle, awake"}, Case{Wake::Throttle, 300, "throttle, at rest"},
                 Case{Wake::Push, 300, "push, at rest"}, Case{Wake::Drop, 300, "drop, at rest"}}) {
    world::test::PhysicsScene scene;
    Car car(scene);
    car.engine->rotation.z = 0.0f;
    for (int i = 0; i < c.parkedSteps; ++i) car.parkedStep(scene);
    EXPECT_EQ(car.atRest(), c.parkedSteps == 300) << c.name;
    const Vec3 start = car.body->getPosition();
    world::IPhysicsNode* body = world::physicsNodeOf(car.body);
    if (c.wake == Wake::Throttle) car.engine->rotation.z = 1.0f;
    if (c.wake == Wake::Push) body->addImpulseAtOffset(Vec3(), {0.0f, 0.0f, 3.0f});
    if (c.wake == Wake::Drop) {
      world::IObject* box = scene.box(start + Vec3(0.0f, 0.9f, 0.0f), {0.5f, 0.5f, 0.5f});
      world::physicsNodeOf(box)->setVelocity({0.0f, -6.0f, 0.0f});
    }
    float lowest = start.y;
    for (int i = 0; i < 60; ++i) {
      car.drivenStep(scene);
      lowest = std::min(lowest, car.body->getPosition().y);
    }
    EXPECT_FALSE(car.atRest()) << c.name;
    const Vec3 moved = car.body->getPosition() - start;
    if (c.wake == Wake::Throttle) {
      // Two seconds of throttle: over 3 units, and still gaining.
      EXPECT_GT(moved.z, 3.0f) << c.name;
      EXPECT_GT(body->getVelocity().z, 2.0f) << c.name;
    } else if (c.wake == Wake::Push) {
      EXPECT_GT(moved.z, 0.1f) << c.name;
    } else {
      EXPECT_LT(lowest, start.y - 0.02f) << c.name << ": the drop pressed it into its springs";
    }
    EXPECT_GT(car.body->getPosition().y, 0.35f) << c.name;
  }
  g_objectTreePhysics = previous;
}

}  // namespace
}  // namespace orka::tes2::net
