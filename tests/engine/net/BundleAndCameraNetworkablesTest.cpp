// The rotational bundle and free camera networkables: which axes travel, the
// angle fold and the interpolation across +-180, the followed player's
// 7-bit id and the server's free-camera switch.
#include <gtest/gtest.h>

#include "KindFixture.h"
#include "ReplicationPair.h"
#include "engine/net/FreeCameraNetworkable.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/RotationalBundleNetworkable.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/RotationalBundle.h"

namespace orka::tes2::net::test {
namespace {

using Bundle = RotationalBundleNetworkable;

class BundleAndCameraTest : public KindTest {
 protected:
  // A bundle turned by yaw (input 0) with a speed limit of 10 on every axis.
  world::RotationalBundleImpl* bundle(float maxSpeed = 10.0f, bool automaticReset = false) {
    auto* t = new world::RotationalBundleTemplate();
    t->inputToYaw = 0;
    t->inputToPitch = 1;
    t->maxSpeed = Vec3(maxSpeed, maxSpeed, maxSpeed);
    t->minRotation = Vec3(-360.0f, -360.0f, -360.0f);
    t->maxRotation = Vec3(360.0f, 360.0f, 360.0f);
    t->automaticReset = automaticReset;
    return dynamic_cast<world::RotationalBundleImpl*>(fromTemplate(t));
  }
  world::FreeCameraImpl* camera() {
    world::IObject* o = fromTemplate(new world::FreeCameraTemplate());
    return dynamic_cast<world::FreeCameraImpl*>(o);
  }
  static double delay() {
    return g_networkDescriptorManager ? g_networkDescriptorManager->interpolationTime() : 100.0;
  }
};

TEST_F(BundleAndCameraTest, OnlyAxesWithInputTravel) {
  auto make = [](int32_t yaw, int32_t pitch, int32_t roll, bool reset, bool remember) {
    auto* t = new world::RotationalBundleTemplate();
    t->inputToYaw = yaw;
    t->inputToPitch = pitch;
    t->inputToRoll = roll;
    t->automaticReset = reset;
    t->rememberExcessInput = remember;
    uint32_t bits = Bundle::allowedBits(*t);
    t->release();
    return bits;
  };
  EXPECT_EQ(make(52, 52, 52, false, false), 0u);
  EXPECT_EQ(make(0, 52, 52, false, false), 0x09u);
  EXPECT_EQ(make(0, 52, 3, false, true), 0x6Du);
  EXPECT_EQ(make(0, 1, 3, true, false), 0x07u);  // a self-resetting part sends no speeds

  world::RotationalBundleImpl* b = bundle();
  auto* n = networkable<Bundle>(b);
  b->rotation = Vec3(10.0f, 20.0f, 30.0f);
  b->rotationSpeed = Vec3(1.0f, 2.0f, 3.0f);
  Update u = captureAndWrite(*n, 0x7F);
  ASSERT_TRUE(u.written);
  EXPECT_EQ(bitsAt(u, 0, 7), 0x1Bu);  // roll has no input
  EXPECT_EQ(u.bits, 7u + 4 * 16u);
}

TEST_F(BundleAndCameraTest, CapturedAnglesFoldByHalfTurns) {
  struct Case {
    float angle, captured;
  };
  const Case cases[] = {{190.0f, 10.0f}, {-190.0f, -10.0f}, {170.0f, 170.0f}, {400.0f, 40.0f}, {180.0f, 180.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    world::RotationalBundleImpl* b = bundle();
    auto* n = networkable<Bundle>(b);
    b->rotation.x = c.angle;
    uint32_t mask = 0;
    n->capture(mask);
    EXPECT_TRUE(mask & 0x1);
    EXPECT_FLOAT_EQ(n->newest().angles.x, c.captured);
  }
}

TEST_F(BundleAndCameraTest, ResetReadSetsTheBundleAndKeepsItsThirdVector) {
  world::RotationalBundleImpl* server = bundle(0.001f);
  auto* s = networkable<Bundle>(server);
  server->rotation.x = 45.0f;
  server->rotationSpeed.x = 0.0004f;  // within a range of 0.016: read back near 0.0004
  server->rotationSpeed.y = -0.01f;
  Update u = captureAndWrite(*s);
  ASSERT_TRUE(u.written);

  world::RotationalBundleImpl* client = bundle(0.001f);
  client->forward = Vec3(1.0f, 0.0f, 0.0f);
  auto* c = networkable<Bundle>(client);
  deliver(u, *c);
  EXPECT_EQ(c->newest().speeds.x, 0.0f);  // below 0.001: zero
  EXPECT_NEAR(client->rotationSpeed.y, -0.01f, 1e-5f);
  EXPECT_NEAR(client->rotation.x, 45.0f, 0.01f);
  EXPECT_EQ(client->forward.x, 1.0f);
  EXPECT_EQ(client->forward.z, 0.0f);
}

TEST_F(BundleAndCameraTest, SpeedBeyondItsRangeFailsTheWrite) {
  world::RotationalBundleImpl* b = bundle();
  auto* n = networkable<Bundle>(b);
  settle(*n);
  b->rotationSpeed.x = 161.0f;  // beyond 16 x 10
  EXPECT_FALSE(captureAndWrite(*n).written);
  b->rotationSpeed.x = 160.0f;
  EXPECT_TRUE(captureAndWrite(*n).written);
}

TEST_F(BundleAndCameraTest, LinearUpdateInterpolatesAcrossTheHalfTurn) {
  EXPECT_NEAR(Bundle::interpolateWrapped({170, 0, 10}, {-170, 0, 20}, 0.5f).x, 180.0f, 1e-4f);
  EXPECT_NEAR(Bundle::interpolateWrapped({170, 0, 10}, {-170, 0, 20}, 0.5f).z, 15.0f, 1e-4f);

  world::RotationalBundleImpl* server = bundle();
  auto* s = networkable<Bundle>(server);
  world::RotationalBundleImpl* client = bundle();
  auto* c = networkable<Bundle>(client, PMLinear);
  server->rotation.x = 170.0f;
  deliver(captureAndWrite(*s), *c, 1000.0f);
  server->rotation.x = -170.0f;
  deliver(captureAndWrite(*s), *c, 1100.0f);
  c->predictor()->predict(float(1050.0 + delay()));
  EXPECT_NEAR(client->rotation.x, 180.0f, 0.02f);
}

TEST_F(BundleAndCameraTest, FollowedPlayerIdTravelsAsSignAndSevenBits) {
  struct Case {
    int32_t id;
    uint32_t sign, magnitude;
    int32_t arrives;
  };
  const Case cases[] = {{-1, 1, 1, -1}, {130, 0, 2, 2}, {5, 0, 5, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    world::FreeCameraImpl* server = camera();
    auto* s = networkable<FreeCameraNetworkable>(server);
    server->setFollowedPlayerId(k.id);
    Update u = captureAndWrite(*s, FreeCameraNetworkable::BFollowed);
    ASSERT_TRUE(u.written);
    EXPECT_EQ(bitsAt(u, 0, 4) & 0x4u, 0x4u);
    const uint32_t at = u.bits - 8;  // the id is the last group written
    EXPECT_EQ(bitAt(u, at), k.sign);
    EXPECT_EQ(bitsAt(u, at + 1, 7), k.magnitude);
    world::FreeCameraImpl* client = camera();
    auto* c = networkable<FreeCameraNetworkable>(client);
    deliver(u, *c);
    EXPECT_EQ(client->getFollowedPlayerId(), k.arrives);
  }
}

TEST_F(BundleAndCameraTest, SwitchOverwritesTheClientSettingOnEveryRead) {
  world::FreeCameraImpl* server = camera();
  auto* s = networkable<FreeCameraNetworkable>(server);
  world::FreeCameraImpl* client = camera();
  auto* c = networkable<FreeCameraNetworkable>(client);
  const bool saved = world::g_enableFreeCamera;
  world::g_enableFreeCamera = true;
  Update on = captureAndWrite(*s, FreeCameraNetworkable::BSwitch);
  world::g_enableFreeCamera = false;
  Update off = captureAndWrite(*s, FreeCameraNetworkable::BSwitch);
  deliver(on, *c);  // the first read: a reset
  EXPECT_TRUE(world::g_enableFreeCamera);
  deliver(off, *c, 50.0f);
  EXPECT_FALSE(world::g_enableFreeCamera);
  deliver(on, *c, 100.0f);  // not a reset
  EXPECT_TRUE(world::g_enableFreeCamera);
  world::g_enableFreeCamera = saved;
}

TEST_F(BundleAndCameraTest, CameraIsPlacedOnResetThenByTheUpdate) {
  world::FreeCameraImpl* server = camera();
  auto* s = networkable<FreeCameraNetworkable>(server);
  world::FreeCameraImpl* client = camera();
  auto* c = networkable<FreeCameraNetworkable>(client);
  server->setPosition({10.0f, 0.0f, 0.0f});
  deliver(captureAndWrite(*s), *c, 1000.0f);
  EXPECT_NEAR(client->getPosition().x, 10.0f, 0.001f);
  server->setPosition({20.0f, 0.0f, 0.0f});
  deliver(captureAndWrite(*s), *c, 1100.0f);
  EXPECT_NEAR(client->getPosition().x, 10.0f, 0.001f);  // a later read only stores
  c->predictor()->predict(float(1050.0 + delay()));
  EXPECT_NEAR(client->getPosition().x, 15.0f, 0.01f);
  c->predictor()->predict(float(1200.0 + delay()));  // 100 ms past the newest at 100 units/s
  EXPECT_NEAR(client->getPosition().x, 30.0f, 0.01f);
}

TEST_F(BundleAndCameraTest, TruncatedReadsApplyNothing) {
  world::FreeCameraImpl* server = camera();
  auto* s = networkable<FreeCameraNetworkable>(server);
  server->setFollowedPlayerId(7);
  Update u = captureAndWrite(*s, FreeCameraNetworkable::BFollowed);
  u.bytes.resize(1);
  world::FreeCameraImpl* client = camera();
  auto* c = networkable<FreeCameraNetworkable>(client);
  deliver(u, *c);
  EXPECT_EQ(client->getFollowedPlayerId(), -1);

  world::RotationalBundleImpl* b = bundle();
  auto* sb = networkable<Bundle>(b);
  b->rotation.x = 90.0f;
  Update ub = captureAndWrite(*sb);
  ub.bytes.resize(1);
  world::RotationalBundleImpl* cb = bundle();
  auto* nb = networkable<Bundle>(cb);
  deliver(ub, *nb);
  EXPECT_EQ(cb->rotation.x, 0.0f);
  EXPECT_TRUE(logged("error reading data"));
}

}  // namespace
}  // namespace orka::tes2::net::test
