// The vehicle root's half-second checks under a controlled clock: abandoned
// spawner-made vehicles, vehicles outside the world and a submarine that
// runs out of oxygen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "tests/game/objects/vehicles/VehicleWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;
using tes2::Vec3;

const char* const c_vehicles =
    "ObjectTemplate.create ObjectSpawner Spawner\n"
    "ObjectTemplate.distance 10\n"
    "ObjectTemplate.damageWhenLost 3\n"
    "ObjectTemplate.create PlayerControlObject Jeep\n"
    "ObjectTemplate.damageForBeingOutSideWorld 4\n"
    "ObjectTemplate.create PlayerControlObject Sub\n"
    "ObjectTemplate.hasMobilePhysics 1\n"
    "ObjectTemplate.subPos 1\n"
    // usage, fill, damage, periscope min and max, max depth, max depth damage
    "ObjectTemplate.submarineData 0.25 0.1 2 0 5 50 7\n";

class VehicleDamageTest : public VehicleWorld {
 protected:
  void SetUp() override {
    VehicleWorld::SetUp();
    run(c_vehicles);
  }
  // Frames of a quarter second: the checks run on every second one.
  void frames(PlayerControlObjectImpl* vehicle, int count) {
    for (int i = 0; i < count; ++i) vehicle->frameUpdate(0.25f);
  }
  std::vector<float> damageTo(IObject* object) const {
    std::vector<float> amounts;
    for (const DamageRecord& d : m_server.damages)
      if (d.object == object) amounts.push_back(d.amount);
    return amounts;
  }
};

TEST_F(VehicleDamageTest, AnUnattendedSpawnerVehicleTakesDamageOnceItsAbandonTimeRanOut) {
  IObject* spawner = build("Spawner");
  ASSERT_NE(spawner, nullptr);
  spawner->setPosition({500.0f, 0.0f, 0.0f});
  PlayerControlObjectImpl* jeep = buildPosition("Jeep");
  ASSERT_NE(jeep, nullptr);
  jeep->setPosition({0.0f, 0.0f, 0.0f});
  IPlayerControlObject* control = jeep->controlObject();
  control->setSpawnerId(spawner->getId());
  control->setAbandonTime(1.0f);

  frames(jeep, 2);
  EXPECT_FLOAT_EQ(jeep->getAbandonTimeLeft(), 0.5f);
  EXPECT_TRUE(m_server.damages.empty());
  frames(jeep, 4);
  EXPECT_EQ(damageTo(jeep), (std::vector<float>{1.5f, 1.5f}));

  // Near its spawner the vehicle is attended again: the time returns.
  spawner->setPosition({5.0f, 0.0f, 0.0f});
  frames(jeep, 2);
  EXPECT_FLOAT_EQ(jeep->getAbandonTimeLeft(), 1.0f);
  EXPECT_EQ(damageTo(jeep).size(), 2u);

  // A manned position attends it as well.
  spawner->setPosition({500.0f, 0.0f, 0.0f});
  control->setPlayer(spawnPlayer(1, buildSoldier()), false);
  frames(jeep, 8);
  EXPECT_FLOAT_EQ(jeep->getAbandonTimeLeft(), 1.0f);

  // Without its spawner the damage is the time itself; off (-1) nothing counts.
  control->removePlayer(false);
  control->setSpawnerId(-1);
  control->setAbandonTime(0.0f);
  frames(jeep, 2);
  EXPECT_EQ(damageTo(jeep).back(), 0.5f);
  control->setAbandonTime(-1.0f);
  m_server.damages.clear();
  frames(jeep, 8);
  EXPECT_TRUE(m_server.damages.empty());
}

TEST_F(VehicleDamageTest, AnUnattendedVehicleOutsideTheCombatAreaIsDamaged) {
  PlayerControlObjectImpl* jeep = buildPosition("Jeep");
  ASSERT_NE(jeep, nullptr);
  jeep->controlObject()->setAbandonTime(100.0f);
  m_session.area = {0.0f, 0.0f, 100.0f, 100.0f};
  struct Case {
    Vec3 at;
    bool outside;
  };
  const Case cases[] = {{{50.0f, 0.0f, 50.0f}, false}, {{100.0f, 0.0f, 0.0f}, false}, {{-0.5f, 0.0f, 50.0f}, true},
                        {{50.0f, 0.0f, 100.5f}, true}};
  for (const Case& c : cases) {
    m_server.damages.clear();
    jeep->setPosition(c.at);
    frames(jeep, 2);
    EXPECT_EQ(damageTo(jeep), c.outside ? std::vector<float>{2.0f} : std::vector<float>{}) << c.at.x << "," << c.at.z;
  }
  // Off the server nothing is damaged.
  m_server.server = false;
  m_server.damages.clear();
  frames(jeep, 2);
  EXPECT_TRUE(m_server.damages.empty());
}

TEST_F(VehicleDamageTest, ASubmarineBelowPeriscopeDepthRunsDryAndThenHurtsItsSoldiers) {
  PlayerControlObjectImpl* sub = buildPosition("Sub");
  ASSERT_NE(sub, nullptr);
  auto* node = static_cast<IPhysicsNode*>(sub->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(sub->getOxygen(), 1.0f);
  IObject* soldier = buildSoldier();
  sub->controlObject()->setPlayer(spawnPlayer(1, soldier), false);
  ASSERT_EQ(soldier->getParent(), static_cast<IObject*>(sub));

  node->setWaterDepth(10.0f);
  EXPECT_FLOAT_EQ(sub->getDepth(), 10.0f);
  frames(sub, 16);  // 4 s
  EXPECT_FLOAT_EQ(sub->getOxygen(), 0.0f);
  EXPECT_TRUE(damageTo(soldier).empty());
  frames(sub, 4);  // two more checks
  EXPECT_EQ(damageTo(soldier), (std::vector<float>{1.0f, 1.0f}));
  EXPECT_TRUE(damageTo(sub).empty());

  // Deeper than its hull takes: the hull is hurt too. At periscope depth the air returns.
  node->setWaterDepth(60.0f);
  frames(sub, 2);
  EXPECT_EQ(damageTo(sub), std::vector<float>{3.5f});
  node->setWaterDepth(2.0f);
  frames(sub, 2);
  EXPECT_FLOAT_EQ(sub->getOxygen(), 0.05f);
}

}  // namespace
}  // namespace orka::ks::test
