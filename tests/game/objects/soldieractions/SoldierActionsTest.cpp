// The soldier's actions on a server: healing through the medical pack's fire
// events with its event-log entries, repair and mine disarming, hand signs
// and the parachute.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IArmor.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/FireArms.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/Projectile.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/soldieractions/ActionsWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::world::IArmor;
using tes2::world::IObject;
using tes2::world::IPhysicsNode;

constexpr float c_step = 1.0f / 30.0f;
constexpr int32_t c_fire = 6;

const char* const c_packs =
    "ObjectTemplate.create HandFireArms MedPack\nObjectTemplate.itemIndex 3\n"
    "ObjectTemplate.magSize 20\nObjectTemplate.numOfMag 1\n"
    "ObjectTemplate.create HandFireArms RepairPack\nObjectTemplate.itemIndex 4\n"
    "ObjectTemplate.create Projectile LandmineProjectile\n"
    "ObjectTemplate.create Projectile ExpPackProjectile\n"
    "ObjectTemplate.create HandFireArms Landmine\nObjectTemplate.itemIndex 5\n"
    "ObjectTemplate.magSize 3\nObjectTemplate.numOfMag 1\n"
    "ObjectTemplate.projectileTemplate LandmineProjectile\n"
    "ObjectTemplate.create SimpleObject jeep\n"
    "ObjectTemplate.create SimpleObject Parachute\n"
    "ObjectTemplate.create KsSoldier Soldier\nObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n"
    "ObjectTemplate.addTemplate Parachute\n"
    "ObjectTemplate.create KsSoldier Other\nObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n";

class SoldierActionsTest : public ActionsWorld {
 protected:
  void SetUp() override {
    ActionsWorld::SetUp();
    run(c_packs);
  }
  // A pack of the template carried and selected by the soldier, with that many rounds.
  FireArmsImpl* carry(KsSoldierImpl* soldier, const char* templateName, int32_t index, int32_t rounds) {
    auto* pack = dynamic_cast<FireArmsImpl*>(makeCarried(templateName));
    if (!pack) return nullptr;
    if (!soldier->addItem(pack, -1)) return nullptr;
    soldier->enableItem(index);
    pack->getMagazines() = {rounds};
    return pack;
  }
  std::vector<std::string> eventsNamed(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& event : m_log.events)
      if (event.rfind(prefix, 0) == 0) found.push_back(event);
    return found;
  }
};

TEST_F(SoldierActionsTest, EachFireEventOfTheMedPackHealsTheWoundedComradeAndLogsOneEntry) {
  // The medic stands at the origin: his update keeps only the rotation of his transform.
  KsSoldierImpl* medic = soldier({0.0f, 0.0f, 0.0f}, 4);
  KsSoldierImpl* wounded = soldier({2.0f, 0.0f, 0.0f}, 9);
  KsSoldierImpl* stranger = soldier({1.0f, 0.0f, 0.0f}, 5, "Other");
  fileGrid();
  ASSERT_TRUE(medic && wounded && stranger);
  giveArmor(medic, 100.0f, 100.0f);
  IArmor* armor = giveArmor(wounded, 100.0f, 50.0f);
  IArmor* strangerArmor = giveArmor(stranger, 100.0f, 20.0f);
  FireArmsImpl* pack = carry(medic, "MedPack", 3, 10);
  ASSERT_NE(pack, nullptr);

  for (int i = 0; i < 2; ++i) {
    medic->handleEvent(c_fire, 0);
    EXPECT_NEAR(armor->getHitPoints(), 50.0f + 0.1f * static_cast<float>(i + 1), 1e-4f);
    EXPECT_NEAR(medic->medicalProgress, armor->getHitPoints() / 100.0f, 1e-6f);
    medic->update(c_step, 0);
  }
  // Another template is not a comrade.
  EXPECT_FLOAT_EQ(strangerArmor->getHitPoints(), 20.0f);
  EXPECT_EQ(eventsNamed("beginMedPack"), (std::vector<std::string>{"beginMedPack player=4 medpack_status=10 healed_player=9"}));
  EXPECT_TRUE(eventsNamed("endMedPack").empty());
  medic->update(c_step, 0);
  EXPECT_EQ(eventsNamed("endMedPack").size(), 1u);
  medic->update(c_step, 0);
  EXPECT_EQ(eventsNamed("endMedPack").size(), 1u);
}

TEST_F(SoldierActionsTest, AMedicHealsHimselfOnlyWhenNoComradeNeedsIt) {
  KsSoldierImpl* medic = soldier({0.0f, 10.0f, 0.0f}, 4);
  ASSERT_NE(medic, nullptr);
  IArmor* own = giveArmor(medic, 100.0f, 100.0f);
  EXPECT_FALSE(medic->useMedPack());
  EXPECT_TRUE(m_log.events.empty());
  own->setHitPoints(99.95f);
  EXPECT_TRUE(medic->useMedPack());
  EXPECT_FLOAT_EQ(own->getHitPoints(), 100.0f);
  EXPECT_FLOAT_EQ(medic->medicalProgress, 1.0f);
  EXPECT_EQ(eventsNamed("beginMedPack"), (std::vector<std::string>{"beginMedPack player=4 healed_player=4"}));
}

TEST_F(SoldierActionsTest, ACrouchingEngineerDisarmsTheMineAlthoughADamagedVehicleIsNearer) {
  KsSoldierImpl* engineer = soldier({0.0f, 10.0f, 0.0f}, 4);
  ASSERT_NE(engineer, nullptr);
  FireArmsImpl* mines = carry(engineer, "Landmine", 5, 1);
  ASSERT_NE(mines, nullptr);
  IObject* jeep = make("jeep");
  IArmor* jeepArmor = giveArmor(jeep, 100.0f, 50.0f);
  place(jeep, {1.0f, 10.0f, 0.0f}, 0.5f);
  auto* mine = dynamic_cast<ProjectileImpl*>(make("LandmineProjectile"));
  ASSERT_NE(mine, nullptr);
  // A laid mine.
  mine->start();
  mine->launch();
  place(mine, {0.0f, 10.0f, 2.0f}, 0.2f);
  fileGrid();

  engineer->setAnimationState(KsSoldierImpl::c_lowerBody, "Crouch", true);
  EXPECT_TRUE(engineer->repair());
  EXPECT_TRUE(mine->isFinished());
  EXPECT_EQ(mines->getMagazines(), (std::vector<int32_t>{2}));
  EXPECT_FLOAT_EQ(jeepArmor->getHitPoints(), 50.0f);
  // Nothing left to disarm; standing up repairs the jeep instead.
  EXPECT_FALSE(engineer->repair());
  engineer->setAnimationState(KsSoldierImpl::c_lowerBody, "Stand", true);
  EXPECT_TRUE(engineer->repair());
  EXPECT_NEAR(jeepArmor->getHitPoints(), 50.1f, 1e-4f);
  EXPECT_NEAR(engineer->repairProgress, 0.501f, 1e-4f);
  EXPECT_EQ(eventsNamed("beginRepair"),
            (std::vector<std::string>{"beginRepair player=4 repair_status=2 vechicle_type=jeep"}));
}

TEST_F(SoldierActionsTest, RepairSkipsWholeAndOutOfReachObjects) {
  KsSoldierImpl* engineer = soldier({0.0f, 10.0f, 0.0f}, 4);
  ASSERT_NE(engineer, nullptr);
  IObject* whole = make("jeep");
  giveArmor(whole, 100.0f, 100.0f);
  place(whole, {1.0f, 10.0f, 0.0f}, 0.5f);
  IObject* far = make("jeep");
  giveArmor(far, 100.0f, 10.0f);
  place(far, {0.0f, 10.0f, 4.0f}, 0.5f);
  fileGrid();
  EXPECT_FALSE(engineer->repair());
  EXPECT_TRUE(m_log.events.empty());
}

TEST_F(SoldierActionsTest, OpeningTheParachuteTwiceChangesDragAndStatesOnce) {
  find<KsSoldierTemplate>("Soldier")->drag = 0.25f;
  find<KsSoldierTemplate>("Soldier")->parachuteDrag = 3.0f;
  KsSoldierImpl* jumper = soldier({0.0f, 200.0f, 0.0f}, 4);
  ASSERT_NE(jumper, nullptr);
  jumper->start();
  ASSERT_NE(jumper->getParachute(), nullptr);
  auto* node = static_cast<IPhysicsNode*>(jumper->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode));
  jumper->setParachuteOpen(true);
  EXPECT_TRUE(jumper->isParachuteOpen());
  EXPECT_FLOAT_EQ(node->getDrag(), 3.0f);
  EXPECT_FALSE(jumper->getParachute()->getFlags() & tes2::world::OFDisabled);
  EXPECT_EQ(jumper->lowerState, state("Lb_ParachuteOpen"));
  node->setDrag(1.0f);
  jumper->setBodyState(KsSoldierImpl::c_lowerBody, state("Stand"));
  jumper->setParachuteOpen(true);
  EXPECT_FLOAT_EQ(node->getDrag(), 1.0f);
  EXPECT_EQ(jumper->lowerState, state("Stand"));

  jumper->setParachuteOpen(false);
  EXPECT_FALSE(jumper->isParachuteOpen());
  EXPECT_FLOAT_EQ(node->getDrag(), 0.25f);
  EXPECT_TRUE(jumper->getParachute()->getFlags() & tes2::world::OFDisabled);
  EXPECT_EQ(jumper->lowerState, state("Lb_ParachuteHitGround"));
  EXPECT_EQ(jumper->upperState, state("Ub_ParachuteHitGround"));
}

TEST_F(SoldierActionsTest, HandSignsSetTheirStateAndQueueTheSymbols) {
  KsSoldierImpl* speaker = soldier({0.0f, 10.0f, 0.0f}, 4);
  ASSERT_NE(speaker, nullptr);
  speaker->showHandSign(2, "ab");
  EXPECT_EQ(speaker->bodyStates[KsSoldierImpl::c_handSignBody].currentState, state("HandSign_Freeze") + 2);
  speaker->showHandSign(9, "c");
  EXPECT_EQ(speaker->bodyStates[KsSoldierImpl::c_handSignBody].currentState, state("HandSign_Freeze") + 2);
  EXPECT_EQ(std::string(speaker->speechQueue.begin(), speaker->speechQueue.end()), "abc");

  // Speech clamps the sign, replaces the queue and reports the missing tone.
  tes2::test::LogCapture log;
  speaker->speak(12, "xy", "Sound/radio.wav");
  EXPECT_EQ(speaker->bodyStates[KsSoldierImpl::c_handSignBody].currentState, state("HandSign_Freeze") + 6);
  EXPECT_EQ(std::string(speaker->speechQueue.begin(), speaker->speechQueue.end()), "xy");
  const std::vector<std::string> lines = log.texts();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "couldn't create tone in speak for:Sound/radio.wav"), lines.end());
}

}  // namespace
}  // namespace orka::ks::test
