// Capture-the-flag on a server: the base makes its flag, enemies take it,
// a dead carrier leaves it on the ground, it goes home by touch or by time,
// and a carrier scores at his own base only while his own flag is home.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/IItemHolder.h"
#include "game/templates/FlagBaseTemplate.h"
#include "game/templates/FlagTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/flags/FlagWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

constexpr int32_t c_capture = 0;
constexpr int32_t c_attack = 1;
constexpr int32_t c_defence = 2;
constexpr float c_ground = 3.0f;

const Vec3 c_axisHome(0.0f, c_ground, 0.0f);
const Vec3 c_alliesHome(100.0f, c_ground, 0.0f);

void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

IObject* carried(FlagPlayer* player) {
  auto* holder = tes2::queryAs<IItemHolder>(player->soldier, IID_IItemHolder);
  return holder ? holder->getItem(c_flagItemIndex) : nullptr;
}

class FlagTest : public FlagWorld {
 protected:
  // Both bases with their flags made.
  void startRound() {
    axisBase = makeBase("axisBase", c_axisHome);
    alliesBase = makeBase("alliesBase", c_alliesHome);
    ASSERT_TRUE(axisBase && alliesBase);
    step();
    axisFlag = axisBase->getFlag();
    alliesFlag = alliesBase->getFlag();
    ASSERT_TRUE(axisFlag && alliesFlag);
  }

  // An axis soldier takes the allies flag at their base and walks away with it.
  FlagPlayer* axisCarrier() {
    FlagPlayer* runner = makePlayer(1, c_alliesHome + Vec3(3.0f, 0.0f, 0.0f));
    step();
    runner->soldier->setPosition(Vec3(50.0f, c_ground, 0.0f));
    return runner;
  }

  FlagBaseImpl* axisBase = nullptr;
  FlagBaseImpl* alliesBase = nullptr;
  FlagImpl* axisFlag = nullptr;
  FlagImpl* alliesFlag = nullptr;
};

TEST_F(FlagTest, BaseMakesItsTeamsFlagAtTheFlagLocation) {
  startRound();
  EXPECT_EQ(axisFlag->getBase(), axisBase);
  EXPECT_TRUE(axisBase->isFlagAtBase());
  EXPECT_EQ(axisFlag->getTeam(), 1);
  EXPECT_EQ(alliesFlag->getTeam(), 2);
  EXPECT_EQ(axisFlag->getItemIndex(), c_flagItemIndex);
  EXPECT_EQ(axisFlag->getFlags() & (OFHasUpdate | OFMobile), OFHasUpdate | OFMobile);
  expectNear(axisFlag->getPosition(), c_axisHome + Vec3(0.0f, 0.0f, 2.0f), "position");
  // Turned 90 degrees about the up axis.
  expectNear(axisFlag->getTransform().row(1), Vec3(0.0f, 1.0f, 0.0f), "up");
  EXPECT_NEAR(std::fabs(axisFlag->getTransform().row(2).x), 1.0f, 1e-4f);
  const ObjectList& listed = g_objectManager->getFlagObjects();
  EXPECT_EQ(listed.size(), 2u);
  // One flag per base: later steps make no more.
  step(3);
  EXPECT_EQ(game->spawned.size(), 2u);
}

TEST_F(FlagTest, FlagWithoutTeamChangeKeepsTheTemplatesTeam) {
  find<FlagTemplate>("flag")->setTeamChange(false);
  find<FlagTemplate>("flag")->setTeam(2);
  startRound();
  EXPECT_EQ(axisFlag->getTeam(), 2);
}

TEST_F(FlagTest, AnEnemyInTheBaseRadiusTakesTheFlagAndScoresAnAttack) {
  startRound();
  FlagPlayer* friendly = makePlayer(2, c_alliesHome + Vec3(1.0f, 0.0f, 0.0f));
  FlagPlayer* far = makePlayer(1, c_alliesHome + Vec3(5.5f, 0.0f, 0.0f));
  step();
  EXPECT_TRUE(alliesBase->isFlagAtBase());
  EXPECT_TRUE(game->scores.empty());

  FlagPlayer* raider = makePlayer(1, c_alliesHome + Vec3(4.0f, 0.0f, 0.0f));
  step();
  EXPECT_FALSE(alliesBase->isFlagAtBase());
  EXPECT_EQ(carried(raider), static_cast<IObject*>(alliesFlag));
  EXPECT_TRUE(raider->carries);
  EXPECT_FALSE(far->carries || friendly->carries);
  EXPECT_EQ(alliesFlag->getOwnerId(), raider->getId());
  EXPECT_EQ(game->scores, (std::vector<ScoreRecord>{{raider->getId(), c_attack}}));
}

TEST_F(FlagTest, TheNearestEnemyPicksUpAndADeadOneCannot) {
  struct Case {
    const char* where;
    bool lying;
  };
  for (const Case& c : {Case{"at the base", false}, Case{"lying", true}}) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    find<FlagTemplate>("flag")->radius = 4.0f;
    startRound();
    Vec3 centre = c_alliesHome;
    if (c.lying) {
      FlagPlayer* runner = axisCarrier();
      kill(runner);
      runner->soldier->setPosition(Vec3(0.0f, -500.0f, 0.0f));
      centre = alliesFlag->getPosition();
      game->scores.clear();
    }
    // In list order: a dead enemy (nearest of all at a lying flag), then the
    // one at 3, then the one at 2. The base does not ask who is alive.
    FlagPlayer* dead = makePlayer(1, centre + Vec3(c.lying ? 0.5f : 30.0f, 0.0f, 0.0f));
    dead->alive = false;
    FlagPlayer* at3 = makePlayer(1, centre + Vec3(3.0f, 0.0f, 0.0f));
    FlagPlayer* at2 = makePlayer(1, centre + Vec3(0.0f, 0.0f, -2.0f));
    step();
    EXPECT_EQ(carried(at2), static_cast<IObject*>(alliesFlag));
    EXPECT_EQ(carried(at3), nullptr);
    EXPECT_EQ(carried(dead), nullptr);
    EXPECT_FALSE(dead->carries);
  }
}

TEST_F(FlagTest, AHolderWithItsFlagSlotTakenRefusesAFlagAndNobodyScores) {
  startRound();
  FlagPlayer* raider = makePlayer(1, Vec3(50.0f, c_ground, 0.0f));
  step();
  auto* holder = tes2::queryAs<IItemHolder>(raider->soldier, IID_IItemHolder);
  ASSERT_TRUE(holder);
  ASSERT_TRUE(holder->addItem(axisFlag, c_flagItemIndex));
  game->scores.clear();
  alliesFlag->pickUp(raider, raider->soldier);
  EXPECT_EQ(carried(raider), static_cast<IObject*>(axisFlag));
  EXPECT_TRUE(alliesBase->isFlagAtBase());
  EXPECT_TRUE(game->scores.empty());
  EXPECT_EQ(alliesFlag->getOwnerId(), -1);
}

TEST_F(FlagTest, DeadCarrierLeavesTheFlagUprightOnTheGroundUnderHim) {
  startRound();
  FlagPlayer* runner = axisCarrier();
  ASSERT_EQ(carried(runner), static_cast<IObject*>(alliesFlag));
  game->scores.clear();
  kill(runner);

  EXPECT_EQ(carried(runner), nullptr);
  EXPECT_FALSE(runner->carries);
  EXPECT_EQ(alliesFlag->getParent(), nullptr);
  EXPECT_FALSE(alliesFlag->getFlags() & OFDisabled);
  EXPECT_FALSE(alliesBase->isFlagAtBase());
  EXPECT_TRUE(game->scores.empty());
  const tes2::Mat4& frame = alliesFlag->getTransform();
  expectNear(frame.row(3), Vec3(50.0f, c_ground + 1.5f, 0.0f), "position");
  expectNear(frame.row(1), terrain.normal, "up along the normal");
  EXPECT_NEAR(tes2::dot(frame.row(0), frame.row(1)), 0.0f, 1e-5f);
  EXPECT_NEAR(tes2::dot(frame.row(2), frame.row(1)), 0.0f, 1e-5f);
  EXPECT_NEAR(tes2::dot(frame.row(0), frame.row(2)), 0.0f, 1e-5f);
  EXPECT_NEAR(tes2::dot(frame.row(0), frame.row(0)), 1.0f, 1e-5f);
  // The carrier's heading (+z) survives: the normal leans along x only.
  expectNear(frame.row(2), Vec3(0.0f, 0.0f, 1.0f), "forward");
}

TEST_F(FlagTest, LyingFlagGoesHomeAfterItsRespawnTime) {
  startRound();
  FlagPlayer* runner = axisCarrier();
  // Carried, the timer holds.
  seconds(30.0f);
  kill(runner);
  seconds(9.9f);
  EXPECT_FALSE(alliesBase->isFlagAtBase());
  seconds(0.2f);
  EXPECT_TRUE(alliesBase->isFlagAtBase());
  expectNear(alliesFlag->getPosition(), c_alliesHome + Vec3(0.0f, 0.0f, 2.0f), "home");
  expectNear(alliesFlag->getTransform().row(1), Vec3(0.0f, 1.0f, 0.0f), "upright again");
  EXPECT_NEAR(alliesFlag->getReturnTimer(), 10.0f, 1e-4f);
  EXPECT_EQ(game->scores, (std::vector<ScoreRecord>{{runner->getId(), c_attack}}));
}

TEST_F(FlagTest, ATeammatesTouchReturnsALyingFlagAtOnce) {
  startRound();
  FlagPlayer* runner = axisCarrier();
  kill(runner);
  game->scores.clear();
  const Vec3 lying = alliesFlag->getPosition();
  FlagPlayer* deadDefender = makePlayer(2, lying + Vec3(0.2f, 0.0f, 0.0f));
  deadDefender->alive = false;
  FlagPlayer* defender = makePlayer(2, lying + Vec3(0.0f, -1.5f, 1.0f));
  step();
  EXPECT_TRUE(alliesBase->isFlagAtBase());
  expectNear(alliesFlag->getPosition(), c_alliesHome + Vec3(0.0f, 0.0f, 2.0f), "home");
  EXPECT_EQ(game->scores, (std::vector<ScoreRecord>{{defender->getId(), c_defence}}));
}

TEST_F(FlagTest, CaptureNeedsTheCarriersOwnFlagAtHome) {
  startRound();
  FlagPlayer* runner = axisCarrier();
  // An allies soldier takes the axis flag and keeps it.
  FlagPlayer* thief = makePlayer(2, c_axisHome + Vec3(0.0f, 0.0f, -4.0f));
  step();
  thief->soldier->setPosition(Vec3(0.0f, c_ground, 60.0f));
  ASSERT_FALSE(axisBase->isFlagAtBase());
  game->scores.clear();

  runner->soldier->setPosition(c_axisHome + Vec3(1.0f, 0.0f, 0.0f));
  step(5);
  EXPECT_EQ(carried(runner), static_cast<IObject*>(alliesFlag));
  EXPECT_TRUE(game->scores.empty());

  // An axis soldier returns the axis flag; the next step is a capture.
  kill(thief);
  makePlayer(1, axisFlag->getPosition() + Vec3(0.0f, -1.5f, 1.0f));
  step();
  ASSERT_TRUE(axisBase->isFlagAtBase());
  EXPECT_EQ(carried(runner), static_cast<IObject*>(alliesFlag));
  game->scores.clear();
  step();
  EXPECT_EQ(carried(runner), nullptr);
  EXPECT_FALSE(runner->carries);
  EXPECT_EQ(game->scores, (std::vector<ScoreRecord>{{runner->getId(), c_capture}}));
  EXPECT_TRUE(alliesBase->isFlagAtBase());
  EXPECT_FALSE(alliesFlag->getFlags() & OFDisabled);
  expectNear(alliesFlag->getPosition(), c_alliesHome + Vec3(0.0f, 0.0f, 2.0f), "home");
  EXPECT_NEAR(alliesFlag->getReturnTimer(), 10.0f, 1e-4f);
}

TEST_F(FlagTest, ABaseCarriesItsFlagOnlyWhileItIsHome) {
  startRound();
  axisBase->setPosition(Vec3(10.0f, c_ground, 10.0f));
  expectNear(axisFlag->getPosition(), Vec3(10.0f, c_ground, 12.0f), "followed");
  EXPECT_NEAR(std::fabs(axisFlag->getTransform().row(2).x), 1.0f, 1e-4f);

  FlagPlayer* runner = axisCarrier();
  kill(runner);
  const Vec3 lying = alliesFlag->getPosition();
  alliesBase->setPosition(Vec3(200.0f, c_ground, 0.0f));
  expectNear(alliesFlag->getPosition(), lying, "stayed");
}

TEST_F(FlagTest, FlagCreationFailuresAreLoggedAndRetried) {
  struct Case {
    const char* what;
    const char* flagTemplate;
    bool refuse;
  };
  const Case cases[] = {
      {"missing template", "noSuchFlag", false},
      {"not a flag template", "Soldier", false},
      {"the game cannot spawn it", "flag", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    find<FlagBaseTemplate>("axisBase")->flagTemplate = c.flagTemplate;
    game->refuseSpawns = c.refuse;
    FlagBaseImpl* base = makeBase("axisBase", c_axisHome);
    tes2::test::LogCapture log;
    step();
    EXPECT_EQ(base->getFlag(), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Unable to create FLAG!"});
    EXPECT_TRUE(game->spawned.empty());
  }
  // Spawning works again: the next update makes the flag.
  game->refuseSpawns = false;
  step();
  EXPECT_NE(bases.back()->getFlag(), nullptr);
}

TEST_F(FlagTest, AClientBaseMakesNoFlag) {
  game->server = false;
  FlagBaseImpl* base = makeBase("axisBase", c_axisHome);
  tes2::test::LogCapture log;
  step(3);
  EXPECT_EQ(base->getFlag(), nullptr);
  EXPECT_TRUE(game->spawned.empty());
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(FlagTest, MissingFlagPoolMakesNoFlag) {
  flagPool().release();
  tes2::test::LogCapture log;
  EXPECT_EQ(find("flag")->createObject(), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  flagPool().create();
}

}  // namespace
}  // namespace orka::ks::test
