// The projectile object: damage fall-off, flights timed by their drawn time to
// live, relaunches of networked projectiles and sticky hits, over the real
// object manager, physics nodes and collision pass.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Distributions.h"
#include "engine/core/Random.h"
#include "engine/io/IoClock.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/Player.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/physics/IMaterialManager.h"
#include "game/module/GameModule.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileServices.h"
#include "game/templates/ProjectileTemplate.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/game/templates/ProjectileTestSupport.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

// Counts the ends the AI is told of.
struct ListenerDouble final : IAIProjectileListener {
  void projectileLaunched(IObject*) override {}
  void projectileHit(IObject*, IObject*, const tes2::Vec3&) override {}
  void projectileEnded(IObject*) override { ++ends; }
  int ends = 0;
};

// Stands in for the networkable module: every projectile gets a networkable.
class NetworkableDouble final : public tes2::RefCounted<tes2::IBase> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == CINetworkable ? this : nullptr;
  }
};

// Marks an object as armored: the fuse only looks at armored objects.
class ArmorMark final : public tes2::RefCounted<tes2::IBase> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == CIArmor ? this : nullptr;
  }
};

// Soldiers as the projectile meets them.
struct SoldierDouble final : ISoldierProjectileHits {
  bool isDead(IObject*) override { return dead; }
  void hitByTeam(IObject*, int32_t team) override { teams.push_back(team); }
  bool dead = false;
  std::vector<int32_t> teams;
};

double s_realTime = 0.0;

class ProjectileTest : public ProjectileWorld {
 protected:
  void SetUp() override {
    ProjectileWorld::SetUp();
    run("ObjectTemplate.create Projectile shell\n");
    m_template = projectileTemplate("shell");
    g_aiProjectileListener = &m_listener;
  }
  void TearDown() override {
    g_aiProjectileListener = nullptr;
    g_makeObjectNetworkable = nullptr;
    for (IObject* p : m_projectiles) {
      if (IObject* parent = p->getParent()) parent->removeChild(p);
      p->release();
    }
    ProjectileWorld::TearDown();
  }
  // A started projectile at the origin; the test keeps it (as a weapon keeps its magazine).
  Projectile* make() {
    auto* p = static_cast<Projectile*>(m_template->createObject());
    EXPECT_NE(p, nullptr);
    p->addRef();
    m_projectiles.push_back(p);
    p->start();
    return p;
  }
  static void networked() {
    g_makeObjectNetworkable = [](IObject*, tes2::ClassId classId, const std::string&) -> tes2::IBase* {
      return classId == CLSID_ProjectileNetworkable ? new NetworkableDouble() : nullptr;
    };
  }

  ProjectileTemplate* m_template = nullptr;
  ListenerDouble m_listener;
  std::vector<IObject*> m_projectiles;
};

TEST_F(ProjectileTest, DamageFallsOffLinearlyBetweenItsTwoDistances) {
  MaterialEntry entry;
  entry.damage = 40.0f;
  m_template->materialEntry = &entry;
  m_template->minDamage = 0.5f;
  m_template->distToStartLoseDamage = 10.0f;
  m_template->distToMinDamage = 30.0f;
  Projectile* p = make();
  p->launch();
  p->launchPosition = Vec3(5.0f, 0.0f, 0.0f);
  const struct {
    float distance;
    float factor;
  } cases[] = {{0.0f, 1.0f}, {10.0f, 1.0f}, {20.0f, 0.75f}, {30.0f, 0.5f}, {31.0f, 0.5f}, {500.0f, 0.5f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(p->getDamageAtPosition(3, Vec3(5.0f, 0.0f, c.distance)), 40.0f * c.factor) << c.distance;

  // Either setting switches the fall-off off at every distance.
  m_template->distToStartLoseDamage = 0.0f;
  EXPECT_FLOAT_EQ(p->getDamageAtPosition(3, Vec3(5.0f, 0.0f, 31.0f)), 40.0f);
  m_template->distToStartLoseDamage = 10.0f;
  m_template->minDamage = 1.0f;
  EXPECT_FLOAT_EQ(p->getDamageAtPosition(3, Vec3(5.0f, 0.0f, 31.0f)), 40.0f);
  m_template->materialEntry = nullptr;
}

TEST_F(ProjectileTest, FixedTimeToLiveEndsTheFlightAfterSeventyFiveSteps) {
  // Hanging still high above the ground: only the time-out can end it.
  run("ObjectTemplate.timeToLive CRD_NONE/2.5/0/0\nObjectTemplate.gravityModifier 0\n");
  for (bool onTime : {false, true}) {
    m_template->hasOnTimeEffect = onTime;
    m_template->damageType = 1;
    m_template->addToProjectileList = true;
    m_game->explosions.clear();
    Projectile* p = make();
    p->setPosition({0.0f, 100.0f, 0.0f});
    p->launch();
    EXPECT_EQ(p->getFlags() & OFDisabled, 0u);
    steps(30);
    EXPECT_FLOAT_EQ(p->getTimeLeft(), 1.5f);
    EXPECT_FLOAT_EQ(p->getTimeLeft(), 1.5f);  // the flight's own draw, not a new one
    steps(44);
    EXPECT_FALSE(p->isFinished()) << onTime;
    EXPECT_EQ(g_objectManager->getProjectiles().count(p->getId()), 1u);
    step();
    EXPECT_TRUE(p->isFinished()) << onTime;
    EXPECT_TRUE(p->isStopped()) << onTime;  // no networkable: out of the world
    EXPECT_EQ(p->hasExploded(), onTime);
    EXPECT_TRUE(g_objectManager->getProjectiles().empty());
    EXPECT_EQ(m_game->explosions.size(), onTime ? 1u : 0u);
    if (onTime) {
      EXPECT_EQ(m_game->explosions[0].radius, 10.0f);
      EXPECT_EQ(m_game->explosions[0].source, p);
      EXPECT_TRUE(m_game->explosions[0].teamKill);
    }
  }
}

TEST_F(ProjectileTest, SecondLaunchChangesNothing) {
  Projectile* p = make();
  p->launch();
  const int32_t state = tes2::sharedRandom().state();
  const float left = p->getTimeLeft();
  p->ownerPlayerId = 4;
  p->launch();
  EXPECT_EQ(tes2::sharedRandom().state(), state);  // no new draw
  EXPECT_EQ(p->getLaunchCount(), 1);
  EXPECT_EQ(p->ownerPlayerId, 4);
  EXPECT_EQ(p->getTimeLeft(), left);
}

TEST_F(ProjectileTest, NetworkedProjectileStaysInertThenRelaunchesAndIgnoresItsOldFlightsMessages) {
  networked();
  run("ObjectTemplate.networkableInfo shellInfo\nObjectTemplate.timeToLive CRD_NONE/2.5/0/0\n"
      "ObjectTemplate.gravityModifier 0\n");
  Projectile* p = make();
  p->setPosition({0.0f, 100.0f, 0.0f});
  EXPECT_TRUE(p->isFinished());  // placed, not launched: inert
  p->launch();
  steps(3);
  p->finish();
  EXPECT_TRUE(p->hasExploded());
  EXPECT_EQ(m_listener.ends, 1);
  steps(5);
  EXPECT_TRUE(p->isStarted()) << "gone before 0.2 s";
  EXPECT_FALSE(p->isStopped());
  step();
  EXPECT_FALSE(p->isStarted());
  EXPECT_FALSE(p->isStopped());  // disabled, but kept for the next launch
  EXPECT_NE(p->getFlags() & OFDisabled, 0u);

  p->launch();
  EXPECT_EQ(p->getLaunchCount(), 2);
  // The first flight's time-out would fall at step 75: the second flies on.
  p->handleEvent(c_timeToLiveOver, 1);
  p->handleEvent(c_removeNow, 1);
  steps(70);
  EXPECT_TRUE(p->isStarted());
  EXPECT_FALSE(p->isFinished());
  steps(5);
  EXPECT_FALSE(p->isStarted());  // its own time-out, 2.5 s after the relaunch
  EXPECT_TRUE(p->isFinished());
}

TEST_F(ProjectileTest, StickyProjectileIsAttachedToWhatItHitsAndFliesOn) {
  IObject* target = m_scene->box({0.0f, 1.0f, 10.0f}, {0.5f, 0.5f, 0.5f}, 38014, 50.0f);
  m_template->isSticky = true;
  Projectile* p = make();
  p->setPosition({0.0f, 1.0f, 0.0f});
  p->launch();
  auto* node = static_cast<IPhysicsNode*>(p->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  node->setVelocity({0.0f, 0.0f, 90.0f});
  for (int i = 0; i < 10 && !p->isStuck(); ++i) step();
  ASSERT_TRUE(p->isStuck());
  EXPECT_EQ(p->getStuckTo(), target);
  EXPECT_EQ(p->getParent(), target);
  EXPECT_NEAR(p->getRelativePosition().z, -0.5f, 0.01f);  // on the near face
  EXPECT_FALSE(p->isFinished());  // dieAfterColl does not end a sticking hit
  EXPECT_TRUE(p->isStarted());

  // A second hit while stuck ends it as the die flags say.
  ObjectContact contact;
  p->handleCollision(target, contact);
  EXPECT_TRUE(p->isFinished());
}

TEST_F(ProjectileTest, WaterIsIgnoredWithoutDetonationOnWater) {
  m_template->detonateOnWaterCollision = false;
  Projectile* p = make();
  p->launch();
  ObjectContact water;
  water.otherMaterial = 1;
  EXPECT_FALSE(p->handleCollision(nullptr, water));
  EXPECT_FALSE(p->isFinished());
  m_template->detonateOnWaterCollision = true;
  EXPECT_TRUE(p->handleCollision(nullptr, water));  // ends the flight; a finished one accepts the contact
  EXPECT_TRUE(p->isFinished());
}

TEST_F(ProjectileTest, TeamKillTimeCountsFromTheLaunch) {
  Projectile* p = make();
  p->launch();
  EXPECT_TRUE(p->isWithinTeamKillTime());
  m_template->timeToRemoveTK = 5.0f;
  m_game->time += 4.9;
  EXPECT_TRUE(p->isWithinTeamKillTime());
  m_game->time += 0.2;
  EXPECT_FALSE(p->isWithinTeamKillTime());
}


// The fuse wants a non-soldier with armor, heavier than the projectile, no
// heavier than 100000 and moving at 2.5 m/s or more, within the distance.
TEST_F(ProjectileTest, ProximityFuseTriggersOnlyOnArmoredHeavierMovingObjects) {
  const struct {
    const char* name;
    tes2::ClassId kind;
    bool armored;
    float mass;
    float speed;
    float distance;
    bool triggers;
  } cases[] = {
      {"tank", 38014, true, 5000.0f, 3.0f, 4.0f, true},
      {"soldier", 38035, true, 5000.0f, 3.0f, 4.0f, false},
      {"no armor", 38014, false, 5000.0f, 3.0f, 4.0f, false},
      {"slow", 38014, true, 5000.0f, 2.0f, 4.0f, false},
      {"light", 38014, true, 0.5f, 3.0f, 4.0f, false},
      {"too heavy", 38014, true, 200000.0f, 3.0f, 4.0f, false},
      {"far", 38014, true, 5000.0f, 3.0f, 5.5f, false},
  };
  run("ObjectTemplate.explodeNearEnemyDistance 5\nObjectTemplate.gravityModifier 0\n"
      "ObjectTemplate.timeToLive CRD_NONE/10/0/0\n");
  float x = 0.0f;
  for (const auto& c : cases) {
    x += 100.0f;
    IObject* target = m_scene->box({x, 50.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, c.kind, c.mass);
    if (c.armored) {
      auto* mark = new ArmorMark();
      target->setComponent(CIArmor, mark);
      mark->release();
    }
    static_cast<IPhysicsNode*>(target->getComponent(CIPhysicsNode, IID_IPhysicsNode))->setVelocity({c.speed, 0.0f, 0.0f});
    g_objectManager->updateGrid();
    Projectile* p = make();
    p->setPosition({x, 50.0f, c.distance});
    p->launch();
    step();
    EXPECT_EQ(p->hasExploded(), c.triggers) << c.name;
  }
}

TEST_F(ProjectileTest, ProximityFuseWaitsForItsPrimer) {
  run("ObjectTemplate.explodeNearEnemyDistance 5\nObjectTemplate.gravityModifier 0\n"
      "ObjectTemplate.ProximityFusePrimer 2\nObjectTemplate.timeToLive CRD_NONE/10/0/0\n");
  IObject* target = m_scene->box({0.0f, 50.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 38014, 5000.0f);
  auto* mark = new ArmorMark();
  target->setComponent(CIArmor, mark);
  mark->release();
  auto* node = static_cast<IPhysicsNode*>(target->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  node->setSuspended(true);  // hangs where it is, its speed kept
  node->setVelocity({3.0f, 0.0f, 0.0f});
  g_objectManager->updateGrid();
  Projectile* p = make();
  p->setPosition({0.0f, 50.0f, 3.0f});
  p->launch();
  steps(59);  // 60 steps are 2 s
  EXPECT_FALSE(p->hasExploded());
  step();
  EXPECT_TRUE(p->hasExploded());
}

TEST_F(ProjectileTest, TracerStretchesWithRealTimeUpToItsCapThenStopsUpdating) {
  s_realTime = 100.0;
  tes2::io::setSystemTimeSource([] { return s_realTime; });
  m_template->tracerScaler = 2.0f;
  Projectile* p = make();
  auto* geometry = new tes2::world::test::FakeGeometry(0.1f);
  p->setComponent(CIGeometry, geometry->base());
  geometry->release();
  p->launch();
  EXPECT_EQ(geometry->getScale(), Vec3(1.0f, 1.0f, 1.0f));
  EXPECT_NE(p->getFlags() & OFHasUpdate, 0u);
  static_cast<IPhysicsNode*>(p->getComponent(CIPhysicsNode, IID_IPhysicsNode))->setVelocity({0.0f, 0.0f, 400.0f});
  const struct {
    double after;
    float length;
    bool updating;
  } cases[] = {{1.0 / 80.0, 100.0f, true}, {1.0 / 40.0, 200.0f, true}, {1.0 / 20.0, 200.0f, false}};
  for (const auto& c : cases) {
    s_realTime = 100.0 + c.after;
    p->update(1.0f / 30.0f, 0);
    EXPECT_NEAR(geometry->getScale().z, c.length, 0.01f) << c.after;
    EXPECT_EQ(geometry->getScale().x, 10.0f);
    EXPECT_EQ((p->getFlags() & OFHasUpdate) != 0, c.updating) << c.after;
  }
  tes2::io::setSystemTimeSource(nullptr);
}

// Soldiers: a dead one is flown through; a live one hears the owner's team
// unless the template says no friendly-fire sound; neither contact counts.
TEST_F(ProjectileTest, SoldierContactsAreNeverAccepted) {
  SoldierDouble soldiers;
  g_soldierProjectileHits = &soldiers;
  auto* kind = new tes2::world::test::FakeTemplate("soldier", CLSID_KsSoldierTemplate);
  IObject* soldier = new PlayerObject(kind);
  ObjectContact contact;
  const struct {
    bool dead;
    bool noFFSound;
    bool ends;
    size_t heard;
  } cases[] = {{true, false, false, 0u}, {false, false, true, 1u}, {false, true, true, 0u}};
  for (const auto& c : cases) {
    soldiers.dead = c.dead;
    soldiers.teams.clear();
    m_template->noFFSound = c.noFFSound;
    Projectile* p = make();
    p->launch();
    p->ownerTeam = 2;
    EXPECT_FALSE(p->handleCollision(soldier, contact));
    EXPECT_EQ(p->isFinished(), c.ends);
    EXPECT_EQ(soldiers.teams.size(), c.heard);
    if (c.heard) {
      EXPECT_EQ(soldiers.teams[0], 2);
    }
  }
  g_soldierProjectileHits = nullptr;
  soldier->release();
  kind->release();
}


TEST_F(ProjectileTest, StartEffectRidesAlongAndStopsWithTheRemoval) {
  networked();
  run("ObjectTemplate.create Bundle trail\n");
  m_template->startEffectTemplate = "trail";
  m_template->setNetworkableInfo("shellInfo");
  m_template->gravityModifier = 0.0f;

  g_serverDedicated = true;
  Projectile* quiet = make();
  quiet->launch();
  g_serverDedicated = false;
  EXPECT_EQ(quiet->getStartEffectId(), -1);
  EXPECT_EQ(quiet->getFirstChild(), nullptr);

  Projectile* p = make();
  p->setPosition({0.0f, 100.0f, 0.0f});
  p->launch();
  IObject* effect = p->getFirstChild();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getTemplate()->getName(), "trail");
  EXPECT_EQ(effect->getId(), p->getStartEffectId());
  p->remove();
  EXPECT_EQ(p->getFirstChild(), nullptr);
  EXPECT_TRUE(effect->isStopped());
  EXPECT_EQ(m_listener.ends, 1);
}


// The player who fired: what he controls is the soldier he stands in.
class ShooterPlayer final : public tes2::world::Player {
 public:
  ShooterPlayer(int32_t id, IObject* soldier) : m_soldier(soldier) { setId(id); }
  IObject* getVehicle() override { return m_soldier; }

 private:
  IObject* m_soldier;
};

// The soldiers a projectile met, in order.
struct HitSoldiers final : ISoldierProjectileHits {
  bool isDead(IObject*) override { return false; }
  void hitByTeam(IObject* soldier, int32_t) override { hit.push_back(soldier); }
  std::vector<IObject*> hit;
};

TEST_F(ProjectileTest, AShotLeavesItsShootersSoldierAndHitsTheSoldierInLineBehind) {
  installGameHooks(true);
  HitSoldiers soldiers;
  g_soldierProjectileHits = &soldiers;
  auto* players = new PlayerManager();
  g_playerManager = players;
  // The muzzle is inside the shooter's collision sphere, behind his box: the
  // flight crosses him first, then the soldier ten metres on.
  IObject* shooter = m_scene->box({0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, CLSID_KsSoldierTemplate, 80.0f);
  IObject* target = m_scene->box({0.0f, 1.0f, 10.0f}, {0.5f, 1.0f, 0.5f}, CLSID_KsSoldierTemplate, 80.0f);
  auto* player = new ShooterPlayer(3, shooter);
  players->addPlayer(player);
  Projectile* p = make();
  p->setPosition({0.0f, 1.0f, -0.6f});
  p->launch();
  p->ownerPlayerId = 3;
  auto* node = static_cast<IPhysicsNode*>(p->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  node->setVelocity({0.0f, 0.0f, 90.0f});
  for (int i = 0; i < 10 && !p->isFinished(); ++i) step();
  EXPECT_TRUE(p->isFinished());
  ASSERT_EQ(soldiers.hit.size(), 1u);
  EXPECT_EQ(soldiers.hit[0], target);

  players->removePlayer(player);
  player->release();
  g_playerManager = nullptr;
  players->release();
  g_soldierProjectileHits = nullptr;
  installGameHooks(false);
}

// A guided shot (damage type 3) steers in its own steps: launched 30 to the
// side of its weapon's sight and parallel to it, it bends onto the line within
// two seconds. A pooled one does so again in its next flight, and one whose
// weapon is gone flies on as it was going.
TEST_F(ProjectileTest, AGuidedShotSteersItselfOntoItsWeaponsSightInEachFlight) {
  networked();
  run("ObjectTemplate.networkableInfo shellInfo\nObjectTemplate.timeToLive CRD_NONE/6/0/0\n"
      "ObjectTemplate.gravityModifier 0\nObjectTemplate.damageType 3\n");
  // The weapon looks along +z from 100 behind the shot's start.
  run("ObjectTemplate.create SimpleObject sight\n");
  IObjectTemplate* sightTemplate = g_objectTemplateManager->findTemplate("sight");
  ASSERT_NE(sightTemplate, nullptr);
  IObject* weapon = sightTemplate->createObject();
  ASSERT_NE(weapon, nullptr);
  weapon->start();
  weapon->setPosition({0.0f, 50.0f, -100.0f});
  Projectile* p = make();
  auto* node = static_cast<IPhysicsNode*>(p->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  const auto fly = [&] {
    p->setPosition({30.0f, 50.0f, 0.0f});
    p->launch();
    node->setVelocity({0.0f, 0.0f, 120.0f});
    return p->guideBy(weapon);
  };
  for (int flight = 1; flight <= 2; ++flight) {
    SCOPED_TRACE(flight);
    ASSERT_TRUE(fly());
    EXPECT_NE(p->getFlags() & OFHasUpdate, 0u) << "no tracer, no fuse: on the update list for its steering";
    steps(60);
    EXPECT_LT(std::fabs(p->getPosition().x), 3.0f) << "two seconds in";
    EXPECT_GT(p->getSteeredAngle(), 40.0f);
    EXPECT_NEAR(std::sqrt(node->getVelocity().lengthSquared()), 120.0f, 0.1f) << "at its own speed";
    p->finish();
    steps(7);  // a networked shot leaves the world 0.2 s after its end
    EXPECT_FALSE(p->isStarted());
  }

  // Unguided (another damage type): nothing kept, nothing steered.
  m_template->damageType = 1;
  EXPECT_FALSE(fly());
  steps(30);
  EXPECT_FLOAT_EQ(p->getPosition().x, 30.0f);
  EXPECT_EQ(p->getSteeredAngle(), 0.0f);
  p->remove();

  m_template->damageType = 3;
  ASSERT_TRUE(fly());
  steps(5);
  EXPECT_GT(p->getSteeredAngle(), 0.0f);
  weapon->stop();  // destroyed at the end of the next step
  step();
  const float turned = p->getSteeredAngle();
  steps(30);
  EXPECT_EQ(p->getGuideId(), -1) << "its weapon gone, the guidance ends";
  EXPECT_EQ(p->getSteeredAngle(), turned);
  EXPECT_TRUE(p->isStarted()) << "it flies on";
}

}  // namespace
}  // namespace orka::ks::test
