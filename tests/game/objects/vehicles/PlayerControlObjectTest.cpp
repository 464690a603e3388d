// Vehicle positions: numbering, entering with and without a seat, leaving
// through the exit (restricted exits included), reserved positions, teams
// and the failure paths.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/IObjectManager.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Camera.h"
#include "engine/world/IArmor.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/vehicles/VehicleWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;
using tes2::Vec3;

// A tank (unnumbered) with a gunner numbered 2 and an unnumbered rider; the
// rider sits in a seat. Soldiers leave 2 m to the side, turned by 90 degrees.
const char* const c_tankScript =
    "ObjectTemplate.create PlayerControlObject Tank\n"
    "ObjectTemplate.setSoldierExitLocation 2/0/0 90/0/0\n"
    "ObjectTemplate.addTemplate Gunner\n"
    "ObjectTemplate.addTemplate Rider\n"
    "ObjectTemplate.create PlayerControlObject Gunner\n"
    "ObjectTemplate.pcoId 2\n"
    "ObjectTemplate.create PlayerControlObject Rider\n"
    "ObjectTemplate.setSoldierExitLocation 0/0/3 0/0/0\n"
    "ObjectTemplate.addTemplate RiderSeat\n"
    "ObjectTemplate.create SeatObject RiderSeat\n"
    "ObjectTemplate.seatFlags 5\n";
// Three views for the driver: the two of id 1 first, in their order.
const char* const c_camerasScript =
    "ObjectTemplate.create Camera HighCam\n"
    "ObjectTemplate.cameraId 2\n"
    "ObjectTemplate.create Camera LowCam\n"
    "ObjectTemplate.cameraId 1\n";

class PositionTest : public VehicleWorld {
 protected:
  void SetUp() override {
    VehicleWorld::SetUp();
    run(c_tankScript);
  }
  // The tank's three positions in walk order.
  std::vector<PlayerControlObjectImpl*> tank(const Vec3& at = {}) {
    IObject* root = build("Tank");
    if (!root) return {};
    root->setPosition(at);
    std::vector<PlayerControlObjectImpl*> positions{positionObjectOf(root)};
    for (IObject* child = root->getFirstChild(); child; child = child->getNextSibling())
      if (PlayerControlObjectImpl* position = positionObjectOf(child)) positions.push_back(position);
    return positions;
  }
};

TEST_F(PositionTest, UnnumberedPositionsTakeTheFreeIdsInWalkOrder) {
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  ASSERT_EQ(p[1]->pcoTemplate()->getName(), "Gunner");
  EXPECT_EQ(p[0]->getPcoId(), 0);
  EXPECT_EQ(p[1]->getPcoId(), 2);
  EXPECT_EQ(p[2]->getPcoId(), 1);
  const auto& positions = p[0]->controlObject()->getPositions();
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_EQ(positions.at(0), p[0]->controlObject());
  EXPECT_EQ(positions.at(1), p[2]->controlObject());
  EXPECT_EQ(positions.at(2), p[1]->controlObject());
  // A set id stays.
  p[1]->controlObject()->setPcoIdIfUnset(7);
  EXPECT_EQ(p[1]->getPcoId(), 2);
  EXPECT_EQ(p[0]->queryInterface(IID_IPlayerControlObject), p[0]->controlObject());
}

TEST_F(PositionTest, EnteringWithoutSeatDisablesTheOccupantAndLeavingPutsHimAtTheExit) {
  const std::vector<PlayerControlObjectImpl*> p = tank({10.0f, 3.0f, 0.0f});
  ASSERT_EQ(p.size(), 3u);
  IObject* soldier = buildSoldier();
  ASSERT_NE(soldier, nullptr);
  TestPlayer* player = spawnPlayer(7, soldier);
  IPlayerControlObject* driver = p[0]->controlObject();

  driver->setPlayer(player, false);
  EXPECT_TRUE(driver->isOccupied());
  EXPECT_EQ(driver->getPlayer(), player);
  EXPECT_EQ(driver->getOccupant(), soldier);
  EXPECT_EQ(soldier->getParent(), static_cast<IObject*>(p[0]));
  EXPECT_TRUE(soldier->getFlags() & OFDisabled);
  ASSERT_EQ(m_session.poses.size(), 1u);
  EXPECT_EQ(m_session.poses[0], std::make_pair(soldier, 0u));
  EXPECT_EQ(player->vehicle, static_cast<IObject*>(p[0]));
  EXPECT_EQ(player->vehicleInputId, 0);
  EXPECT_EQ(driver->getTeam(), 2);

  m_server.gameTime = 42.5;
  driver->removePlayer(false);
  EXPECT_FALSE(driver->isOccupied());
  EXPECT_EQ(driver->getPlayer(), nullptr);
  EXPECT_EQ(driver->getOccupant(), nullptr);
  EXPECT_EQ(soldier->getParent(), nullptr);
  EXPECT_FALSE(soldier->getFlags() & OFDisabled);
  const tes2::Mat4& placed = soldier->getTransform();
  // The exit offset turns with the exit: 2 m along x become 2 m along z.
  EXPECT_NEAR(placed.row(3).x, 10.0f, 1e-4f);
  EXPECT_NEAR(placed.row(3).y, 3.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(placed.row(3).z), 2.0f, 1e-4f);
  // Turned a quarter about the up axis: forward lies along x.
  EXPECT_NEAR(std::fabs(placed.row(2).x), 1.0f, 1e-4f);
  // Falls are measured from the exit.
  IArmor* armor = static_cast<IArmor*>(soldier->getComponent(CIArmor, IID_IArmor));
  ASSERT_NE(armor, nullptr);
  EXPECT_NEAR(armor->getReferenceHeight(), 3.0f, 1e-4f);
  EXPECT_EQ(driver->getLastPlayerId(), 7);
  EXPECT_DOUBLE_EQ(driver->getLastExitTime(), 42.5);
  EXPECT_EQ(player->vehicle, soldier);
  EXPECT_EQ(soldierObjectOf(soldier)->vehicleLeft, static_cast<IObject*>(p[0]));
  EXPECT_EQ(driver->getTeam(), 0);
}

TEST_F(PositionTest, ASeatTakesTheSoldierPosedWithItsFlags) {
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  IObject* seat = p[2]->getFirstChild();
  ASSERT_NE(seat, nullptr);
  IObject* soldier = buildSoldier();
  TestPlayer* player = spawnPlayer(3, soldier);

  p[2]->controlObject()->setPlayer(player, false);
  EXPECT_EQ(soldier->getParent(), seat);
  EXPECT_FALSE(soldier->getFlags() & OFDisabled);
  ASSERT_EQ(m_session.poses.size(), 1u);
  EXPECT_EQ(m_session.poses[0], std::make_pair(soldier, 5u));
  EXPECT_EQ(player->vehicleInputId, 1);

  p[2]->controlObject()->removePlayer(false);
  EXPECT_EQ(soldier->getParent(), nullptr);
  EXPECT_NEAR(soldier->getTransform().row(3).z, 3.0f, 1e-4f);
}

// A dead player's soldier stays in his place when the player is detached;
// removed from the world later (a body after its time, a soldier whose
// player left), stopping takes him off his parent, so his destroy no longer
// finds the place. The place lets go of him when he stops: else it, and
// its seat, keep a freed soldier that a blast near the vehicle reads.
TEST_F(PositionTest, ASoldierLeftInHisPlaceIsItsOccupantNoLongerOnceHeStops) {
  struct Case {
    size_t position;
    const char* what;
  };
  int32_t playerId = 3;
  for (const Case& c : {Case{0, "without a seat"}, Case{2, "in a seat"}}) {
    SCOPED_TRACE(c.what);
    const std::vector<PlayerControlObjectImpl*> p = tank();
    ASSERT_EQ(p.size(), 3u);
    IObject* soldier = buildSoldier();
    ASSERT_NE(soldier, nullptr);
    TestPlayer* player = spawnPlayer(playerId++, soldier);
    IPlayerControlObject* place = p[c.position]->controlObject();
    place->setPlayer(player, false);
    ASSERT_EQ(place->getOccupant(), soldier);
    place->detachPlayer();
    EXPECT_EQ(place->getOccupant(), soldier);

    soldier->stop();
    EXPECT_EQ(place->getOccupant(), nullptr);
    EXPECT_EQ(soldier->getParent(), nullptr);
    // Gone as the object manager ends stopped objects; the fixture must not end him again.
    std::erase(m_objects, soldier);
    g_objectManager->destroyStoppedObjects();
    // Another soldier takes the place as if it had never been used.
    IObject* next = buildSoldier();
    place->setPlayer(spawnPlayer(playerId++, next), false);
    EXPECT_EQ(place->getOccupant(), next);
    place->removePlayer(false);
    EXPECT_EQ(next->getParent(), nullptr);
  }
}

TEST_F(PositionTest, TheSoldierTakesTheVehiclePoseOfHisSeatOrPosition) {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  for (const char* name : {"Lb_SitInVehicle", "Lb_StandInVehicle", "Ub_SitInVehicle", "Lb_Ride", "Ub_Hold"})
    machine->createState(name);
  run("ObjectTemplate.create PlayerControlObject Bench\nObjectTemplate.addTemplate BenchSeat\n"
      "ObjectTemplate.create SeatObject BenchSeat\nObjectTemplate.seatFlags 17\n"
      "ObjectTemplate.create PlayerControlObject Saddle\nObjectTemplate.addTemplate SaddleSeat\n"
      "ObjectTemplate.create SeatObject SaddleSeat\nObjectTemplate.seatFlags 8\n"
      "ObjectTemplate.seatAnimationLowerBody Lb_Ride\nObjectTemplate.seatAnimationUpperBody Ub_Hold\n");
  const struct {
    const char* position;
    uint32_t flags;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"Tank", 0, "Lb_SitInVehicle", "Ub_SitInVehicle"},
      {"Bench", 17, "Lb_StandInVehicle", "Ub_SitInVehicle"},
      {"Saddle", 0, "Lb_Ride", "Ub_Hold"},
  };
  int32_t id = 1;
  for (const auto& c : cases) {
    PlayerControlObjectImpl* position = buildPosition(c.position);
    ASSERT_NE(position, nullptr) << c.position;
    IObject* soldier = buildSoldier();
    KsSoldierImpl* s = soldierObjectOf(soldier);
    ASSERT_NE(s, nullptr);
    m_session.poses.clear();
    position->controlObject()->setPlayer(spawnPlayer(id++, soldier), false);
    ASSERT_EQ(m_session.poses.size(), 1u) << c.position;
    EXPECT_EQ(m_session.poses[0], std::make_pair(soldier, c.flags)) << c.position;
    EXPECT_EQ(s->lowerState, machine->findStateIndex(c.lower)) << c.position;
    EXPECT_EQ(s->upperState, machine->findStateIndex(c.upper)) << c.position;
    position->controlObject()->removePlayer(false);
  }
}

TEST_F(PositionTest, ABlockedRestrictedExitIsMirroredAndTheNextExitUsesIt) {
  find<PlayerControlObjectTemplate>("Tank")->hasRestrictedExit = true;
  const std::vector<PlayerControlObjectImpl*> p = tank({10.0f, 0.0f, 0.0f});
  ASSERT_EQ(p.size(), 3u);
  IObject* soldier = buildSoldier();
  IPlayerControlObject* driver = p[0]->controlObject();
  driver->setPlayer(spawnPlayer(1, soldier), false);

  struct Case {
    std::vector<bool> freeLines;
    bool canExit;
    bool alternative;
  };
  // A refused exit leaves the flag as it was; only a leave clears it.
  const Case cases[] = {{{false, false}, false, false}, {{true}, true, false}, {{false, true}, true, true}};
  for (const Case& c : cases) {
    m_session.freeLines = c.freeLines;
    m_session.lines.clear();
    EXPECT_EQ(canExit(p[0]), c.canExit);
    EXPECT_EQ(p[0]->usesAlternativeExit(), c.alternative);
    EXPECT_EQ(m_session.lines.size(), c.freeLines.size());
  }
  // The mirrored point was taken as the alternative exit the first time it was needed.
  EXPECT_EQ(p[0]->getAlternativeExit(), Vec3(-2.0f, 0.5f, 0.0f));
  m_session.freeLines = {false, true};
  ASSERT_TRUE(canExit(p[0]));
  driver->removePlayer(false);
  EXPECT_FALSE(p[0]->usesAlternativeExit());
  // The mirrored point, turned like the exit.
  const Vec3 at = soldier->getTransform().row(3);
  EXPECT_NEAR(at.y, 0.5f, 1e-4f);
  EXPECT_NEAR(std::fabs(at.z), 2.0f, 1e-4f);
  EXPECT_NEAR(at.x, 10.0f, 1e-4f);
}

TEST_F(PositionTest, StayingOccupiedKeepsThePlayerAndRefusesOthersUnlessForced) {
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  IPlayerControlObject* gunner = p[1]->controlObject();
  IObject* soldier = buildSoldier();
  TestPlayer* first = spawnPlayer(1, soldier);
  gunner->setPlayer(first, false);
  gunner->removePlayer(true);
  EXPECT_TRUE(gunner->isOccupied());
  EXPECT_EQ(gunner->getPlayer(), first);
  EXPECT_EQ(gunner->getOccupant(), nullptr);

  IObject* secondSoldier = buildSoldier();
  TestPlayer* second = spawnPlayer(2, secondSoldier);
  gunner->setPlayer(second, false);
  EXPECT_EQ(gunner->getPlayer(), first);
  gunner->setPlayer(nullptr, true);
  EXPECT_EQ(gunner->getPlayer(), first);
  gunner->setPlayer(second, true);
  EXPECT_EQ(gunner->getPlayer(), second);
  // Detached without an exit: the soldier stays where he is.
  EXPECT_EQ(gunner->detachPlayer(), secondSoldier);
  EXPECT_EQ(secondSoldier->getParent(), static_cast<IObject*>(p[1]));
  EXPECT_FALSE(gunner->isOccupied());
  EXPECT_EQ(gunner->getLastPlayerId(), 2);
}

TEST_F(PositionTest, APlayerWhoCannotTakeThePositionLeavesItFree) {
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  IObject* soldier = buildSoldier();
  TestPlayer* player = spawnPlayer(1, soldier);
  player->refuse = true;
  p[0]->controlObject()->setPlayer(player, false);
  EXPECT_FALSE(p[0]->isOccupied());
  EXPECT_EQ(p[0]->getPlayer(), nullptr);
  EXPECT_EQ(soldier->getParent(), nullptr);
  EXPECT_FALSE(soldier->getFlags() & OFDisabled);
  EXPECT_EQ(p[0]->getTeam(), 0);
}

// A player whose object is the tank itself, or holds the rider's seat, does
// not take the tank's positions: the tank would hold itself and be its own
// occupant, and the input step would go round it for ever. Each refusal is
// logged and the positions stay free.
TEST_F(PositionTest, APlayerIsNotSeatedInsideHisOwnObject) {
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  IObject* root = p[0];
  TestPlayer* player = spawnPlayer(4, root);
  tes2::test::LogCapture capture;
  for (PlayerControlObjectImpl* position : p) {
    position->controlObject()->setPlayer(player, true);
    EXPECT_FALSE(position->isOccupied());
    EXPECT_EQ(position->getOccupant(), nullptr);
  }
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_EQ(player->vehicle, root);
  ASSERT_EQ(capture.texts().size(), 3u);
  EXPECT_NE(capture.texts()[0].find("cannot take a position inside his own object"), std::string::npos)
      << capture.texts()[0];
}

TEST_F(PositionTest, TeamHoldersAreCounted) {
  struct Case {
    bool dontClear;
    int32_t afterFirstRelease;
    int32_t afterSecondRelease;
  };
  for (const Case& c : {Case{false, 1, 0}, Case{true, 1, 1}}) {
    find<PlayerControlObjectTemplate>("Tank")->dontClearTeamOnExit = c.dontClear;
    const std::vector<PlayerControlObjectImpl*> p = tank();
    ASSERT_EQ(p.size(), 3u);
    IPlayerControlObject* root = p[0]->controlObject();
    root->setTeam(1);
    root->setTeam(1);
    root->releaseTeam();
    EXPECT_EQ(root->getTeam(), c.afterFirstRelease);
    root->releaseTeam();
    EXPECT_EQ(root->getTeam(), c.afterSecondRelease);
  }
}

TEST_F(PositionTest, OutOfRangeWeaponsAndAMissingPoolAreReportedAndDeadlyContactsDestroy) {
  // Without the pool no position is made.
  playerControlObjectPool().release();
  {
    tes2::test::LogCapture log;
    EXPECT_EQ(find("Tank")->createObject(), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  }
  playerControlObjectPool().create();
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  IPlayerControlObject* driver = p[0]->controlObject();
  EXPECT_EQ(driver->getWeaponCount(), 0);
  {
    tes2::test::LogCapture log;
    EXPECT_EQ(driver->getWeapon(0), nullptr);
    EXPECT_EQ(driver->getWeapon(-1), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"getWeapon out of range, 0 size:0",
                                                    "getWeapon out of range, -1 size:0"}));
  }
  ObjectContact contact;
  contact.otherMaterial = 99;
  EXPECT_TRUE(p[0]->handleCollision(nullptr, contact));
  ASSERT_EQ(m_server.damages.size(), 1u);
  EXPECT_EQ(m_server.damages[0].object, static_cast<IObject*>(p[0]));
  EXPECT_FLOAT_EQ(m_server.damages[0].amount, 1.0e10f);
}

TEST_F(PositionTest, CamerasAreOrderedByIdAndNextCameraWraps) {
  run(c_camerasScript);
  for (const char* name : {"HighCam", "LowCam", "LowCam"}) find<PlayerControlObjectTemplate>("Tank")->addTemplate(name);
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_GE(p.size(), 3u);
  IPlayerControlObject* driver = p[0]->controlObject();
  const std::vector<ICamera*>& cameras = driver->getCameras();
  ASSERT_EQ(cameras.size(), 3u);
  EXPECT_EQ(cameras[0]->getCameraId(), 1);
  EXPECT_EQ(cameras[1]->getCameraId(), 1);
  EXPECT_EQ(cameras[2]->getCameraId(), 2);
  EXPECT_EQ(p[0]->getInputParts().size(), 3u);
  EXPECT_EQ(p[0]->getInputPartIds().size(), 3u);
  EXPECT_EQ(driver->getCurrentCamera(), cameras[0]);
  driver->setPlayer(spawnPlayer(1, buildSoldier()), false);
  EXPECT_EQ(driver->nextCamera(), cameras[1]);
  EXPECT_EQ(driver->nextCamera(), cameras[2]);
  EXPECT_EQ(driver->nextCamera(), cameras[0]);
  EXPECT_EQ(driver->getCurrentCamera(), cameras[0]);
  // The gunner has none of them.
  EXPECT_TRUE(p[1]->controlObject()->getCameras().empty());
  EXPECT_EQ(p[1]->controlObject()->nextCamera(), nullptr);
  EXPECT_EQ(p[1]->controlObject()->getCurrentCamera(), nullptr);
}

TEST_F(PositionTest, ADestroyedPositionHandsItsPlayerToTheGame) {
  const std::vector<PlayerControlObjectImpl*> p = tank();
  ASSERT_EQ(p.size(), 3u);
  TestPlayer* player = spawnPlayer(5, buildSoldier());
  p[1]->controlObject()->setPlayer(player, false);
  constexpr int32_t c_destroyed = 20;
  // The game's object of the player is the position itself.
  m_session.playerObjectId = p[1]->getId();
  p[1]->handleEvent(c_destroyed, 0);
  EXPECT_EQ(m_session.ownObjectLost, std::vector<int32_t>{5});
  EXPECT_TRUE(m_session.exited.empty());
  // Otherwise the game takes him out of the vehicle; without an object nothing happens.
  m_session.playerObjectId = p[1]->getId() + 1000;
  p[1]->handleEvent(c_destroyed, 0);
  EXPECT_EQ(m_session.exited, std::vector<IPlayer*>{player});
  m_session.playerObjectId = -1;
  p[1]->handleEvent(c_destroyed, 0);
  EXPECT_EQ(m_session.exited.size(), 1u);
  EXPECT_EQ(m_session.ownObjectLost.size(), 1u);
}

}  // namespace
}  // namespace orka::ks::test

namespace orka::ks::test {
namespace {

// A started vehicle is listed among the player control objects; destroyed
// without a stop (as a precached object is) it leaves the list, so nothing
// that walks the list (the HUD's minimap) meets a freed object.
TEST_F(PositionTest, ADestroyedVehicleLeavesThePlayerControlObjectList) {
  IObject* root = find("Tank")->createObject();
  ASSERT_NE(root, nullptr);
  root->start();
  const int32_t id = root->getId();
  ASSERT_EQ(tes2::world::g_objectManager->getPlayerControlObjects().count(id), 1u);
  root->destroy();
  EXPECT_EQ(tes2::world::g_objectManager->getPlayerControlObjects().count(id), 0u);
}

}  // namespace
}  // namespace orka::ks::test
