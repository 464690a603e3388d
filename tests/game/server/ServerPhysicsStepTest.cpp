// The server's tick steps the tree of the object a player controls once per
// fixed step, with the tree physics the program installs: a soldier and a
// vehicle each move one step's distance a step, and the client's prediction
// of the same input puts its copy where the server's object is.
#include <gtest/gtest.h>

#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/SimpleObjectNetworkable.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/world/physics/OwnedNode.h"
#include "game/client/ClientPrediction.h"
#include "tests/engine/world/physics/SceneSupport.h"
#include "tests/game/server/ServerLevel.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::world::IObject;

constexpr float c_coderPrecision = tes2::net::SimpleObjectNetworkable::c_positionPrecision;

class ServerPhysicsStep : public ServerLevel {};

TEST_F(ServerPhysicsStep, SoldierAndVehicleMoveOneStepAStepWhereTheClientPredictsThem) {
  // The client's copy of the level: its own player in a copy of the soldier.
  // Only the prediction moves the copies here.
  auto* local = new KsPlayer();
  IObject* copySoldier = spawn("USSoldier", soldierStart() + Vec3{0.0f, 0.0f, 500.0f});
  ASSERT_NE(copySoldier, nullptr);
  local->setDefaultVehicle(copySoldier);
  local->setVehicle(copySoldier, 0);
  ASSERT_EQ(local->getVehicle(), copySoldier);

  struct Case {
    const char* what;
    const char* vehicle;  // none: on foot
    float speed;
  };
  const Case cases[] = {{"walking soldier", nullptr, 3.0f}, {"driven vehicle", "Jeep", 10.0f}};
  float offset = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offset += 100.0f;
    IObject* controlled = soldier;
    IObject* copy = copySoldier;
    if (c.vehicle) {
      controlled = spawn(c.vehicle, soldierStart() + Vec3{0.0f, 0.0f, offset});
      copy = spawn(c.vehicle, soldierStart() + Vec3{0.0f, 0.0f, offset + 500.0f});
      ASSERT_TRUE(controlled && copy);
      server->enterVehicle(player, controlled, false, false);
      auto* place = static_cast<tes2::world::IPlayerControlObject*>(
          copy->queryInterface(tes2::world::IID_IPlayerControlObject));
      ASSERT_NE(place, nullptr);
      place->setPlayer(local, false);
    }
    ASSERT_EQ(player->getVehicle(), controlled);
    ASSERT_EQ(local->getVehicle(), copy);
    tes2::world::physicsNodeOf(copy)->setSuspended(true);
    tes2::world::physicsNodeOf(copySoldier)->setSuspended(true);
    // Sideways, where no key drives it.
    for (IObject* object : {controlled, copy}) tes2::world::physicsNodeOf(object)->setVelocity({c.speed, 0.0f, 0.0f});

    // Forward all the way.
    tes2::io::PlayerInputState input;
    input.setHasInput(tes2::io::c_PIThrottle, true);
    input.values[tes2::io::c_PIThrottle] = 1.0f;
    const Vec3 serverStart = controlled->getPosition();
    const Vec3 copyStart = copy->getPosition();
    for (int32_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const float before = controlled->getPosition().x;
      tes2::net::PlayerAction action;
      action.fromInput(input);
      action.sequence = i;
      player->getActionBuffer()->push(action);
      step();
      stepPredictedObject(local, copy, input, c_step);
      EXPECT_NEAR(controlled->getPosition().x - before, c.speed * c_step, 1e-4f);
      const Vec3 server = controlled->getPosition() - serverStart;
      const Vec3 predicted = copy->getPosition() - copyStart;
      EXPECT_NEAR(server.x, predicted.x, c_coderPrecision);
      EXPECT_NEAR(server.y, predicted.y, c_coderPrecision);
      EXPECT_NEAR(server.z, predicted.z, c_coderPrecision);
    }
  }
  local->setVehicle(nullptr, 0);
  local->release();
}

// A crash wrecks the vehicle a player drives and kills him in it. The tree
// the steps took out of the world's update for his input goes back to it, so
// the wreck's time after death runs out and it goes.
TEST_F(ServerPhysicsStep, AVehicleWreckedUnderItsDriverGoesBackToTheWorldsUpdateAndGoes) {
  ASSERT_TRUE(tes2::world::createArmorPool());
  struct PoolEnd {
    ~PoolEnd() { tes2::world::releaseArmorPool(); }
  } poolEnd;
  run("ObjectTemplate.create PlayerControlObject Wreckable\n"
      "ObjectTemplate.hasMobilePhysics 1\n"
      "ObjectTemplate.hasCollisionPhysics 1\n"
      "ObjectTemplate.hasResponsePhysics 1\n"
      "ObjectTemplate.mass 1200\n"
      "ObjectTemplate.hasArmor 1\n"
      "ObjectTemplate.maxHitPoints 300\n"
      "ObjectTemplate.hitPoints 1\n"
      "ObjectTemplate.speedMod 10\n");
  // The ground's material and the box's hurt what lands on them.
  tes2::world::g_materialManager->setDefaultDamageMod(1.0f);
  for (int32_t material : {4, 5}) {
    tes2::world::g_materialManager->setMaterial(material);
    tes2::world::g_materialManager->getCurrentMaterialEntry()->damage = 1.0f;
  }
  IObject* vehicle = spawn("Wreckable", {0.0f, 3.0f, 100.0f});
  ASSERT_NE(vehicle, nullptr);
  tes2::world::test::PhysicsScene::attach(vehicle, tes2::world::test::BoxGeometry::cube(1.5f));
  server->enterVehicle(player, vehicle, false, false);
  ASSERT_EQ(player->getVehicle(), vehicle);
  auto* armor = static_cast<tes2::world::IArmor*>(vehicle->getComponent(tes2::world::CIArmor, tes2::world::CIArmor));
  ASSERT_NE(armor, nullptr);
  tes2::world::physicsNodeOf(vehicle)->setVelocity({0.0f, -40.0f, 0.0f});
  const int32_t id = vehicle->getId();
  auto find = [&] { return tes2::world::g_objectManager->findRegisteredObject(id); };
  int32_t sequence = 0;
  auto drive = [&] {
    tes2::net::PlayerAction action;
    action.fromInput(tes2::io::PlayerInputState{});
    action.sequence = sequence++;
    player->getActionBuffer()->push(action);
    step();
  };
  while (find() && !armor->isDestroyed() && sequence < 60) drive();
  ASSERT_TRUE(find() && armor->isDestroyed()) << "the landing did not wreck the vehicle, at "
                                              << vehicle->getPosition().y << " with " << armor->getHitPoints();
  ASSERT_NE(player->getVehicle(), vehicle) << "the wreck still holds its driver";
  EXPECT_EQ(vehicle->getUpdateGroup(), 0);
  // Its ten seconds after death, and a little more.
  for (int i = 0; i < 400 && find(); ++i) drive();
  EXPECT_EQ(find(), nullptr) << "the wreck stands, in update group " << vehicle->getUpdateGroup();
}

}  // namespace
}  // namespace orka::ks::test
