// The projectile networkable: the group filter of ordinary projectiles, the
// launches and removals a read makes on the client, and the narrow words.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/NetworkableInfo.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "game/net/ProjectileNetworkable.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileTemplate.h"
#include "tests/game/net/GameNetWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::world::IObject;

// A game root that keeps the objects added to its list.
class ListingGame final : public orka::tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IBase ? this : nullptr; }
  void addObject(IObject* object) override { added.push_back(object); }
  std::vector<IObject*> added;
};

class ProjectileNetworkableTest : public GameNetWorld {
 protected:
  void SetUp() override {
    GameNetWorld::SetUp();
    projectilePool().create();
    run("ObjectTemplate.create Projectile shell\n"
        "ObjectTemplate.create Projectile guided\nObjectTemplate.damageType 3\n");
    tes2::world::g_game = &game;
  }
  void TearDown() override {
    tes2::world::g_game = nullptr;
    releaseObjects();
    projectilePool().release();
    GameNetWorld::TearDown();
  }
  // A projectile of the template with its networkable.
  std::pair<ProjectileImpl*, ProjectileNetworkable*> projectile(const std::string& name) {
    auto* object = dynamic_cast<ProjectileImpl*>(make(name));
    EXPECT_NE(object, nullptr);
    return {object, object ? attachNew<ProjectileNetworkable>(object) : nullptr};
  }
  ListingGame game;
};

TEST_F(ProjectileNetworkableTest, OnlyFollowedProjectilesSendOriginAndReferenceWord) {
  auto [shell, shellNet] = projectile("shell");
  auto [guided, guidedNet] = projectile("guided");
  ASSERT_TRUE(shellNet && guidedNet);
  EXPECT_EQ(bitsAt(captureAndWrite(*shellNet, 0xFF), 0, 8), 0xAFu);
  EXPECT_EQ(bitsAt(captureAndWrite(*guidedNet, 0xFF), 0, 8), 0xFFu);
}

TEST_F(ProjectileNetworkableTest, AChangedSequenceCounterRemovesAndRelaunches) {
  auto [server, net] = projectile("guided");
  auto [client, copy] = projectile("guided");
  ASSERT_TRUE(net && copy);
  server->launch();
  server->ownerPlayerId = 300;
  server->ownerTeam = 2;
  server->launchPosition = {1.0f, 2.0f, 3.0f};
  deliver(captureAndWrite(*net, 0xFF), *copy, 0.0f);
  EXPECT_TRUE(client->isStarted());
  EXPECT_EQ(client->getLaunchCount(), 1);
  EXPECT_EQ(client->ownerPlayerId, 44);  // 300 in 8 bits
  EXPECT_EQ(client->ownerTeam, 2);
  EXPECT_EQ(client->launchPosition, Vec3(1.0f, 2.0f, 3.0f));
  ASSERT_EQ(game.added, std::vector<IObject*>{client});

  // The same flight changes nothing; a new one ends the old flight first.
  deliver(captureAndWrite(*net), *copy, 10.0f);
  EXPECT_EQ(client->getLaunchCount(), 1);
  server->remove();
  server->launch();
  deliver(captureAndWrite(*net), *copy, 20.0f);
  EXPECT_TRUE(client->isStarted());
  EXPECT_EQ(client->getLaunchCount(), 2);
  EXPECT_EQ(game.added.size(), 2u);
}

TEST_F(ProjectileNetworkableTest, AResetReadWithTheFinishedFlagPlacesThenRemoves) {
  auto [server, net] = projectile("shell");
  auto [client, copy] = projectile("shell");
  ASSERT_TRUE(net && copy);
  server->launch();
  deliver(captureAndWrite(*net, 0xFF), *copy, 0.0f);
  ASSERT_TRUE(client->isStarted());

  server->setPosition({5.0f, 6.0f, 7.0f});
  server->remove();
  deliverWith(captureAndWrite(*net, 0xFF), *copy, 20.0f, true);
  EXPECT_EQ(client->getPosition(), Vec3(5.0f, 6.0f, 7.0f));
  EXPECT_FALSE(client->isStarted());
  EXPECT_TRUE(client->isFinished());
  EXPECT_EQ(copy->snapshotCount(), 1);
}

TEST_F(ProjectileNetworkableTest, OnlyTheLinearUpdatePlacesAFlyingProjectile) {
  auto [server, net] = projectile("shell");
  auto [client, copy] = projectile("shell");
  ASSERT_TRUE(net && copy);
  auto* info = new tes2::net::NetworkableInfo("shell");
  copy->setInfo(info);
  descriptors.setInterpolationTime(100);
  server->launch();
  deliver(captureAndWrite(*net, 0xFF), *copy, 0.0f);
  server->setPosition({4.0f, 0.0f, 0.0f});
  deliver(captureAndWrite(*net), *copy, 100.0f);
  client->setPosition({-1.0f, 0.0f, 0.0f});

  info->setPredictionMode(tes2::net::PMCubic);
  copy->predict(150.0f);
  EXPECT_EQ(client->getPosition(), Vec3(-1.0f, 0.0f, 0.0f));
  info->setPredictionMode(tes2::net::PMLinear);
  copy->predict(150.0f);
  EXPECT_NEAR(client->getPosition().x, 2.0f, 1e-3f);
  // Before the oldest snapshot there is nothing to interpolate: it holds the newest.
  copy->predict(50.0f);
  EXPECT_NEAR(client->getPosition().x, 4.0f, 1e-3f);
  copy->setInfo(nullptr);
  info->release();
}

TEST_F(ProjectileNetworkableTest, ATruncatedReadIsLoggedAndLaunchesNothing) {
  auto [server, net] = projectile("shell");
  auto [client, copy] = projectile("shell");
  server->launch();
  Update u = captureAndWrite(*net, 0xFF);
  u.bytes.resize(3);
  tes2::test::LogCapture log;
  deliver(u, *copy);
  EXPECT_TRUE(logged(log, "error READING data"));
  EXPECT_FALSE(client->isStarted());
}

}  // namespace
}  // namespace orka::ks::test
