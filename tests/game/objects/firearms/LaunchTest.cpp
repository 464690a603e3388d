#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geom/ICollision.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/Camera.h"
#include "game/templates/LaunchMath.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileServices.h"
#include "game/templates/FireArmsTemplate.h"
#include "tests/game/objects/firearms/FireArmsTestSupport.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;

class LaunchTest : public FireArmsWorld {
 protected:
  void expectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }
};

TEST(DeviationTable, StartsWithTheGeneratorsFirstResults) {
  const auto& table = deviationTable();
  EXPECT_EQ(table[0], 41);
  EXPECT_EQ(table[1], 18467);
  EXPECT_EQ(table[2], 6334);
  EXPECT_EQ(table[3], 26500);
}

TEST(DeviationDraw, SameStepAndBarrelGiveTheSameDrawAndTheSecondIsHalfATableAway) {
  tes2::Random a(5), b(77);
  const DeviationDraw first = drawDeviation(a, 300, 2, 1.0f);
  const DeviationDraw again = drawDeviation(b, 300, 2, 1.0f);
  EXPECT_EQ(first.up, again.up);
  EXPECT_EQ(first.right, again.right);
  // u = 512 gives u2 = 0: its second value is the first value of u = 0.
  EXPECT_EQ(drawDeviation(a, 512, 0, 1.0f).right, drawDeviation(b, 0, 0, 1.0f).up);
  for (int32_t u = 0; u < 1024; u += 37) {
    const DeviationDraw d = drawDeviation(a, u, 0, 0.5f);
    EXPECT_LE(std::abs(d.up), 0.5f);
    EXPECT_LE(std::abs(d.right), 0.5f);
  }
}

TEST(BarrelTransform, TurnsAboutYThenXThenZAndKeepsThePosition) {
  Mat4 fire;
  fire.setRow(3, {1, 2, 3}, 1.0f);
  const Mat4 m = barrelTransform(fire, {90, 0, 0});
  EXPECT_NEAR(std::abs(m.row(2).x), 1.0f, 1e-5f);  // forward turned onto the x axis
  EXPECT_NEAR(m.row(2).z, 0.0f, 1e-5f);
  EXPECT_EQ(m.row(3), Vec3(1, 2, 3));
}

TEST_F(LaunchTest, StepNumberDeviationGivesTheSameVelocityOnEitherBarrel) {
  run("ObjectTemplate.create FireArms gun\nObjectTemplate.setMinDev 1.0\n"
      "ObjectTemplate.addFireArmsPosition 0/0/0 0/0/0\nObjectTemplate.addFireArmsPosition 0/0/0 0/0/0\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  ASSERT_FLOAT_EQ(gun->getDeviation(), 1.0f);
  gun->spawnProjectile(nullptr, Mat4::identity(), 0);
  expectNear(gun->getLastLaunch().velocity, {0.70018f, -1.86038f, 200.0f});
  m_game->stepNumber = 1023;
  gun->spawnProjectile(nullptr, Mat4::identity(), 1);
  expectNear(gun->getLastLaunch().velocity, {0.70018f, -1.86038f, 200.0f});
}

TEST_F(LaunchTest, SmallDeviationLeavesAlongTheBarrelWithoutADraw) {
  run("ObjectTemplate.create FireArms gun\nObjectTemplate.setMinDev 0.01\nObjectTemplate.projectilePosition 0/0.5/2\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  Mat4 fire;
  fire.setRow(3, {10, 0, 0}, 1.0f);
  gun->spawnProjectile(nullptr, fire, -1);
  EXPECT_EQ(gun->getLastLaunch().velocity, Vec3(0, 0, 200));
  EXPECT_EQ(gun->getLastLaunch().transform.row(3), Vec3(10, 0.5f, 2));
}

TEST_F(LaunchTest, ConstantTracerCountGivesFiveShotsThenATracer) {
  run("ObjectTemplate.create Projectile bullet\nObjectTemplate.create Projectile tracer\n"
      "ObjectTemplate.create FireArms gun\nObjectTemplate.projectileTemplate bullet\n"
      "ObjectTemplate.setTracerTemplate tracer CRD_NONE/5/0/0\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->getTracerCounter(), 5);
  std::string kinds;
  for (int i = 0; i < 12; ++i) {
    IObject* shot = gun->takeProjectile(find("bullet"));
    ASSERT_NE(shot, nullptr);
    kinds += shot->getTemplate() == find("tracer") ? 'T' : 'b';
  }
  EXPECT_EQ(kinds, "bbbbbTbbbbbT");
}

TEST_F(LaunchTest, PoolIsSpawnedOnceAndReusedAsARing) {
  run("ObjectTemplate.create Projectile bullet\n");
  find("bullet")->setNetworkableInfo("bulletInfo");
  run("ObjectTemplate.timeToLive CRD_NONE/2/0/0\n"
      "ObjectTemplate.create FireArms gun\nObjectTemplate.projectileTemplate bullet\n"
      "ObjectTemplate.roundOfFire 1\nObjectTemplate.reloadTime 1\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(m_game->multiSpawnCalls, 1);
  const std::vector<IObject*>& pool = gun->getProjectilePool();
  ASSERT_EQ(pool.size(), 4u);
  const std::set<IObject*> poolSet(pool.begin(), pool.end());

  std::vector<IObject*> taken;
  for (int i = 0; i < 6; ++i) {
    Mat4 fire;
    fire.setRow(3, {static_cast<float>(i), 0, 0}, 1.0f);
    gun->spawnProjectile(nullptr, fire, -1);
    taken.push_back(pool[gun->getPoolLast()]);
    EXPECT_EQ(taken.back()->getTransform().row(3).x, static_cast<float>(i));
  }
  EXPECT_EQ(taken[4], taken[0]);  // the fifth shot takes the first back
  EXPECT_EQ(taken[5], taken[1]);
  EXPECT_EQ(std::set<IObject*>(taken.begin(), taken.end()), poolSet);
  EXPECT_EQ(m_game->multiSpawnCalls, 1);
  EXPECT_EQ(m_game->spawned.size(), 4u);  // no shot made an object
}

TEST_F(LaunchTest, ClientAndUnnetworkedServerBuildNoPool) {
  run("ObjectTemplate.create Projectile bullet\nObjectTemplate.create FireArms gun\n"
      "ObjectTemplate.projectileTemplate bullet\n");
  EXPECT_TRUE(make("gun")->getProjectilePool().empty());  // no networkable info
  find("bullet")->setNetworkableInfo("bulletInfo");
  m_game->server = false;
  FireArms* client = make("gun");
  EXPECT_TRUE(client->getProjectilePool().empty());
  EXPECT_EQ(m_game->multiSpawnCalls, 0);
  // A client launches no networked projectile; its round still runs.
  EXPECT_EQ(client->takeProjectile(find("bullet")), nullptr);
  client->fire(nullptr);
  EXPECT_GT(client->getCycleTimer(), 0.0f);
  EXPECT_TRUE(client->isReady());
}

TEST_F(LaunchTest, BarrelsAndDummiesStandAtTheBarrelPositions) {
  run("ObjectTemplate.create SimpleObject barrelModel\nObjectTemplate.create SimpleObject dummyModel\n"
      "ObjectTemplate.create FireArms gun\nObjectTemplate.visibleBarrelTemplate barrelModel\n"
      "ObjectTemplate.visibleDummyProjectileTemplate dummyModel\n"
      "ObjectTemplate.addFireArmsPosition 0.5/0/0 0/0/0\nObjectTemplate.addFireArmsPosition -0.5/0/0 0/0/0\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(gun->getBarrels().size(), 2u);
  ASSERT_EQ(gun->getDummyProjectiles().size(), 2u);
  EXPECT_EQ(gun->getBarrels()[1]->getRelativeTransform().row(3), Vec3(-0.5f, 0, 0));
  EXPECT_EQ(gun->getDummyProjectiles()[0]->getRelativeTransform().row(3), Vec3(0.5f, 0, 0));
  // A shot from barrel 1 hides that barrel's dummy only.
  gun->spawnProjectile(nullptr, Mat4::identity(), 1);
  EXPECT_TRUE(gun->getDummyProjectiles()[0]->getFlags() & tes2::world::OFVisible);
  EXPECT_FALSE(gun->getDummyProjectiles()[1]->getFlags() & tes2::world::OFVisible);
}

TEST_F(LaunchTest, SalvoFiresEveryBarrelButNoMoreThanTheRoundsLeft) {
  run("ObjectTemplate.create SimpleObject dummyModel\nObjectTemplate.create Projectile bullet\n"
      "ObjectTemplate.create FireArms twin\nObjectTemplate.projectileTemplate bullet\n"
      "ObjectTemplate.visibleDummyProjectileTemplate dummyModel\n"
      "ObjectTemplate.addFireArmsPosition 0.5/0/0 0/0/0\nObjectTemplate.addFireArmsPosition -0.5/0/0 0/0/0\n");
  FireArms* gun = make("twin");
  ASSERT_NE(gun, nullptr);
  auto visible = [&](int i) { return (gun->getDummyProjectiles()[i]->getFlags() & tes2::world::OFVisible) != 0; };
  gun->fire(nullptr);
  EXPECT_FALSE(visible(0));
  EXPECT_FALSE(visible(1));
  step(gun, 5);
  EXPECT_EQ(gun->getMagazines().front(), 28);  // a salvo takes a round a barrel

  gun->getMagazines().front() = 1;
  gun->handleEvent(c_eventReload, 0);  // not full: the reload shows the dummies again
  step(gun, 31);
  gun->getMagazines().front() = 1;
  ASSERT_TRUE(visible(0) && visible(1));
  gun->fire(nullptr);
  EXPECT_FALSE(visible(0));
  EXPECT_TRUE(visible(1));  // one round: one barrel
  step(gun, 5);
  EXPECT_EQ(gun->getMagazines().front(), 0);  // never below 0
}

TEST_F(LaunchTest, CameraAimedShotLeavesAlongTheFirersCameraWithHisId) {
  run("ObjectTemplate.create Camera eye\nObjectTemplate.create Projectile bullet\n");
  find("bullet")->setNetworkableInfo("bulletInfo");
  run("ObjectTemplate.create FireArms gun\nObjectTemplate.projectileTemplate bullet\nObjectTemplate.fireInCameraDof 1\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  IObject* eye = find("eye")->createObject();
  ASSERT_NE(eye, nullptr);
  Mat4 view;
  view.rotateAroundAxis({0, 1, 0}, 90.0f);
  view.setRow(3, {0, 5, 0}, 1.0f);
  eye->setTransform(view);
  auto* firer = new PlayerDouble();
  firer->camera = static_cast<tes2::world::ICamera*>(eye->queryInterface(tes2::world::IID_ICamera));
  ASSERT_NE(firer->camera, nullptr);

  gun->fire(firer);
  const Launch& launch = gun->getLastLaunch();
  EXPECT_EQ(launch.transform.row(3), Vec3(0, 5, 0));
  EXPECT_NEAR(launch.velocity.x, view.row(2).x * 200.0f, 1e-3f);
  EXPECT_NEAR(launch.velocity.z, view.row(2).z * 200.0f, 1e-3f);
  // The pool projectile that took the shot carries the firer's id and start.
  ASSERT_FALSE(gun->getProjectilePool().empty());
  auto* shot = dynamic_cast<ProjectileImpl*>(gun->getProjectilePool()[gun->getPoolLast()]);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->ownerPlayerId, 7);
  EXPECT_EQ(shot->launchPosition, Vec3(0, 5, 0));
  firer->release();
}

// What the AI's projectile listener hears of launches: the projectile, its
// owner and where it was at that moment.
struct LaunchLog final : IAIProjectileListener {
  struct Entry {
    IObject* projectile;
    int32_t owner;
    Vec3 position;
  };
  void projectileLaunched(IObject* projectile) override {
    auto* shot = dynamic_cast<ProjectileImpl*>(projectile);
    launched.push_back({projectile, shot ? shot->ownerPlayerId : -2, projectile->getPosition()});
  }
  void projectileHit(IObject*, IObject*, const Vec3&) override {}
  void projectileEnded(IObject* projectile) override { ended.push_back(projectile); }
  std::vector<Entry> launched;
  std::vector<IObject*> ended;
};

TEST_F(LaunchTest, AFiredShotIsAnnouncedToTheAIWithItsOwnerAndStart) {
  run("ObjectTemplate.create Camera eye\nObjectTemplate.create Projectile bullet\n");
  find("bullet")->setNetworkableInfo("bulletInfo");
  run("ObjectTemplate.create FireArms gun\nObjectTemplate.projectileTemplate bullet\nObjectTemplate.fireInCameraDof 1\n");
  FireArms* gun = make("gun");
  ASSERT_NE(gun, nullptr);
  IObject* eye = find("eye")->createObject();
  ASSERT_NE(eye, nullptr);
  Mat4 view;
  view.setRow(3, {0, 5, 0}, 1.0f);
  eye->setTransform(view);
  auto* firer = new PlayerDouble();
  firer->camera = static_cast<tes2::world::ICamera*>(eye->queryInterface(tes2::world::IID_ICamera));
  LaunchLog log;
  g_aiProjectileListener = &log;

  gun->fire(firer);
  ASSERT_EQ(log.launched.size(), 1u);
  EXPECT_EQ(log.launched[0].projectile, gun->getProjectilePool()[gun->getPoolLast()]);
  EXPECT_EQ(log.launched[0].owner, 7);  // told after the weapon set the owner
  EXPECT_EQ(log.launched[0].position, Vec3(0, 5, 0));
  g_aiProjectileListener = nullptr;
  firer->release();
}

// Flat ground at height 0 that a line crossing it downwards meets.
class FlatGround final : public tes2::geom::TerrainDefaults, public tes2::geom::ICollisionGeometry {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::geom::IID_ICollisionGeometry) return static_cast<tes2::geom::ICollisionGeometry*>(this);
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_ITerrain ? static_cast<tes2::geom::ITerrain*>(this)
                                                                      : nullptr;
  }
  float getHeight(float, float) override { return 0.0f; }
  bool intersectLine(bool, const Mat4&, const Vec3& start, const Vec3& d, Vec3& normal, Vec3& point, float& slope,
                     float& depth, float& distance, int32_t*) override {
    if (start.y < 0.0f || start.y + d.y > 0.0f || d.y >= 0.0f) return false;
    point = start + d * (start.y / -d.y);
    normal = Vec3(0, 1, 0);
    slope = d.y;
    depth = -(start.y + d.y);
    distance = start.y;
    return true;
  }
};

TEST(PlacedTransform, LiesOnTheHitFacingAlongTheLineFromHighAboveTheEye) {
  struct Case {
    Vec3 eye, hit;
  };
  const Case cases[] = {{{0, 2, 0}, {0, 0, 2}}, {{5, 1.7f, 5}, {8, 0, 1}}, {{0, 2, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    const Mat4 m = placedTransform(c.eye, c.hit);
    EXPECT_EQ(m.row(3), c.hit);
    Vec3 along = c.hit - (c.eye + Vec3(0, 30, 0));
    along.normalize();
    EXPECT_NEAR(tes2::dot(m.row(2), along), 1.0f, 1e-5f);
    // A right-handed unit frame, its side axis level.
    EXPECT_NEAR(m.row(0).y, 0.0f, 1e-5f);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(m.row(r).lengthSquared(), 1.0f, 1e-5f);
    EXPECT_NEAR(tes2::dot(m.row(0), m.row(1)), 0.0f, 1e-5f);
    EXPECT_NEAR(tes2::dot(m.row(1), m.row(2)), 0.0f, 1e-5f);
    EXPECT_NEAR(tes2::dot(tes2::cross(m.row(2), m.row(0)), m.row(1)), 1.0f, 1e-5f);
  }
}

// A placed weapon (magType 2) aimed 45 degrees down from 2 units up lays its
// one projectile on the ground 2 units ahead, with its firer's id; with
// nothing under the aim it lays none. Placing again sets the one before off.
TEST_F(LaunchTest, APlacedWeaponLaysItsProjectileWhereTheAimMeetsTheGroundAndKeepsOne) {
  run("ObjectTemplate.create Camera eye\nObjectTemplate.create Projectile mine\n");
  find("mine")->setNetworkableInfo("mineInfo");
  run("ObjectTemplate.damageType 1\nObjectTemplate.create FireArms layer\nObjectTemplate.projectileTemplate mine\n"
      "ObjectTemplate.fireInCameraDof 1\nObjectTemplate.magType 2\nObjectTemplate.magSize 1\n"
      "ObjectTemplate.numOfMag 1\nObjectTemplate.roundOfFire 1\n");
  FireArms* layer = make("layer");
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->getProjectilePool().size(), 1u);
  IObject* eye = find("eye")->createObject();
  ASSERT_NE(eye, nullptr);
  const float h = 0.70710678f;
  Mat4 view;
  view.setRow(1, {0, h, h}, 0.0f);
  view.setRow(2, {0, -h, h}, 0.0f);
  view.setRow(3, {0, 2, 0}, 1.0f);
  eye->setTransform(view);
  auto* firer = new PlayerDouble();
  firer->camera = static_cast<tes2::world::ICamera*>(eye->queryInterface(tes2::world::IID_ICamera));

  layer->fire(firer);  // no ground
  EXPECT_EQ(layer->getPlacedProjectileId(), -1);

  FlatGround ground;
  tes2::geom::gTerrain = &ground;
  step(layer, 31);
  layer->fire(firer);
  auto* mine = dynamic_cast<ProjectileImpl*>(layer->getProjectilePool()[0]);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(layer->getPlacedProjectileId(), mine->getId());
  expectNear(mine->getPosition(), Vec3(0, 0, 2));
  EXPECT_EQ(mine->ownerPlayerId, 7);
  expectNear(mine->launchPosition, Vec3(0, 0, 2));
  EXPECT_TRUE(m_game->explosions.empty());

  step(layer, 31);
  layer->fire(firer);
  ASSERT_EQ(m_game->explosions.size(), 1u);
  expectNear(m_game->explosions[0], Vec3(0, 0, 2));
  EXPECT_EQ(layer->getPlacedProjectileId(), mine->getId());  // the one projectile, laid again
  tes2::geom::gTerrain = nullptr;
  firer->release();
}

// A guided shot turns toward the point 15 ahead of its own distance along
// the sight line, by at most the turn it is allowed, at its own speed.
TEST(SteerToSight, TurnsTowardTheLineWithinItsTurnAndKeepsItsSpeed) {
  const Vec3 origin{0, 0, 0}, along{0, 0, 1};
  struct Case {
    const char* what;
    Vec3 position, velocity;
    float maxTurn;
    Vec3 want;
    float turned;
  };
  const float s = 0.5f * std::sqrt(2.0f);
  const Case cases[] = {
      {"on the line, along it", {0, 0, 50}, {0, 0, 120}, 0.05f, {0, 0, 120}, 0.0f},
      {"15 off the line, free to turn", {15, 0, 50}, {0, 0, 120}, 1.0f, {-120 * s, 0, 120 * s}, 0.785398f},
      {"15 off the line, held", {15, 0, 50}, {0, 0, 120}, 0.1f, {-120 * std::sin(0.1f), 0, 120 * std::cos(0.1f)},
       0.1f},
      {"behind the origin: the point 15 ahead of it", {0, 0, -15}, {0, 0, 60}, 1.0f, {0, 0, 60}, 0.0f},
      {"at rest", {5, 0, 5}, {0, 0, 0}, 1.0f, {0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    float turned = -1.0f;
    const Vec3 got = steerToSight(c.position, c.velocity, origin, along, 15.0f, c.maxTurn, turned);
    EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.what;
    EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.what;
    EXPECT_NEAR(got.z, c.want.z, 1e-3f) << c.what;
    EXPECT_NEAR(turned, c.turned, 1e-4f) << c.what;
  }
  // Flying straight away from the point it should make for: no plane to turn in.
  float turned = -1.0f;
  const Vec3 back = steerToSight({0, 0, 50}, {0, 0, -120}, origin, along, 15.0f, 0.1f, turned);
  EXPECT_NEAR(back.z, -120.0f, 1e-3f);
  EXPECT_EQ(turned, 0.0f);
}

// A missile launched 30 to the side of the sight and parallel to it, at 120
// a second turning 1.5 radians a second in steps of a thirtieth, making for
// the point 30 ahead on the line as the game's guided shots do: its path
// bends onto the line within two seconds and stays on it, without swinging
// past it.
TEST(SteerToSight, AFlightOffTheSightBendsOntoItAndStaysThere) {
  const Vec3 origin{0, 0, 0}, along{0, 0, 1};
  Vec3 position{30, 0, 0}, velocity{0, 0, 120};
  float farthestPast = 0.0f, total = 0.0f;
  for (int step = 0; step < 6 * 30; ++step) {
    float turned = 0.0f;
    velocity = steerToSight(position, velocity, origin, along, 30.0f, 1.5f / 30.0f, turned);
    total += turned;
    position += velocity * (1.0f / 30.0f);
    farthestPast = std::max(farthestPast, -position.x);
    if (step == 2 * 30) {
      EXPECT_LT(std::fabs(position.x), 3.0f) << "two seconds in, at " << position.x;
    }
    EXPECT_NEAR(std::sqrt(velocity.lengthSquared()), 120.0f, 1e-2f);
  }
  EXPECT_LT(std::fabs(position.x), 0.5f);
  EXPECT_LT(farthestPast, 0.5f);
  EXPECT_GT(total, 1.0f) << "it turned onto the line and back along it";
}

}  // namespace
}  // namespace orka::ks::test
