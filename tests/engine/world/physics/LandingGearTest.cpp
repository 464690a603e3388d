#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/ISoundObject.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/LandingGear.h"
#include "engine/world/physics/OwnedNode.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace orka::tes2::world::test {
namespace {

std::vector<std::string> s_tracks;

// A sound whose first patch records its track starts and stops.
class TrackSound final : public ISoundObject, public ISoundPatch {
 public:
  void addScript(const ScriptLines&) override {}
  void setOwner(IObject*) override {}
  void start() override {}
  void stop() override {}
  void setParameter(int, float) override {}
  void setAttachedToListener(bool) override {}
  ISoundPatch* getPatch(int index) override { return index == 0 ? this : nullptr; }
  void startTrack(int index) override { s_tracks.push_back("start " + std::to_string(index)); }
  void stopTrack(int index) override { s_tracks.push_back("stop " + std::to_string(index)); }
};

class LandingGearTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_createSoundObject = nullptr;
    setSoundScriptReader(nullptr);
  }
  // A gear under an engine under a body at the height; the engine runs at speed.
  LandingGear* gear(float height, float speed, LandingGearTemplate* t = new LandingGearTemplate()) {
    IObject* body = m_scene.box({0.0f, height, 0.0f}, {1.0f, 0.3f, 2.0f});
    auto* et = new EngineTemplate();
    IObject* engine = et->createObject();
    et->release();
    m_scene.keep(engine);
    body->addChild(engine);
    dynamic_cast<EnginePhysicsNode*>(physicsNodeOf(engine))->engineSpeed = speed;
    t->maxRotation = Vec3(0.0f, 90.0f, 0.0f);
    t->maxSpeed = Vec3(0.0f, 90.0f, 0.0f);
    t->acceleration = Vec3(0.0f, 900.0f, 0.0f);
    auto* made = static_cast<LandingGear*>(t->createObject());
    t->release();  // the object keeps its template
    m_scene.keep(made);
    engine->addChild(made);
    return made;
  }

  PhysicsScene m_scene;
};

TEST_F(LandingGearTest, GoesUpHighAndFastAndDownLowAndSlow) {
  struct Case {
    const char* name;
    float height, speed, waterLevel;
    bool upBefore, upAfter;
  };
  const Case cases[] = {
      // Between the heights both height tests hold and the engine decides.
      {"between the heights and the speeds it stays down", 25.0f, 0.7f, -5.0f, false, false},
      {"between the heights and the speeds it stays up", 25.0f, 0.7f, -5.0f, true, true},
      {"between the heights fast goes up", 25.0f, 0.9f, -5.0f, false, true},
      {"between the heights slow goes down", 25.0f, 0.5f, -5.0f, true, false},
      {"high and fast goes up", 35.0f, 0.9f, -5.0f, false, true},
      {"low and slow goes down", 10.0f, 0.5f, -5.0f, true, false},
      {"low but between the speeds stays up", 10.0f, 0.7f, -5.0f, true, true},
      // 23 above the bottom is 18 above the surface: not above gearUpHeight.
      {"over water it counts from the surface", 23.0f, 0.9f, 5.0f, false, false},
  };
  for (const Case& c : cases) {
    m_scene.ground()->setWaterLevel(c.waterLevel);
    LandingGear* g = gear(c.height, c.speed);
    g->retracted = c.upBefore;
    g->input = Vec3(0.3f, -0.2f, 0.0f);  // the player's input has no lasting effect
    g->update(c_tick, 0);
    EXPECT_EQ(g->retracted, c.upAfter) << c.name;
    float axis = c.upAfter ? 1.0f : -1.0f;
    EXPECT_EQ(g->input, Vec3(axis, axis, axis)) << c.name;
  }
}

TEST_F(LandingGearTest, UpWinsWhenBothHold) {
  auto* t = new LandingGearTemplate();
  t->gearUpHeight = 10.0f;
  t->gearDownHeight = 30.0f;
  t->gearUpEngineInput = 0.5f;
  t->gearDownEngineInput = 0.6f;
  LandingGear* g = gear(20.0f, 0.55f, t);
  g->update(c_tick, 0);
  EXPECT_TRUE(g->retracted);
}

TEST_F(LandingGearTest, WithoutAnEngineItOnlyGoesDown) {
  IObject* body = m_scene.box({0.0f, 50.0f, 0.0f}, {1.0f, 0.3f, 2.0f});
  auto* t = new LandingGearTemplate();
  auto* g = static_cast<LandingGear*>(t->createObject());
  t->release();
  m_scene.keep(g);
  body->addChild(g);
  g->update(c_tick, 0);
  EXPECT_FALSE(g->retracted);
  g->retracted = true;
  body->setPosition({0.0f, 5.0f, 0.0f});
  g->update(c_tick, 0);
  EXPECT_FALSE(g->retracted);
}

TEST_F(LandingGearTest, MovingPlaysTheTrackOfItsWay) {
  setSoundScriptReader([](const std::string&, ScriptLines& lines) {
    lines.push_back("gear");
    return true;
  });
  g_createSoundObject = [] { return std::unique_ptr<ISoundObject>(new TrackSound()); };
  auto* t = new LandingGearTemplate();
  t->soundScripts.loadSoundScript("gear.ssc");
  t->addRef();
  LandingGear* g = gear(35.0f, 0.9f, t);
  s_tracks.clear();
  g->update(c_tick, 0);
  EXPECT_EQ(s_tracks, (std::vector<std::string>{"start 0", "stop 1"}));
  // At its end the gear stands still: its track stops.
  for (int i = 0; i < 300; ++i) g->update(c_tick, 0);
  s_tracks.clear();
  g->update(c_tick, 0);
  EXPECT_EQ(s_tracks, std::vector<std::string>{"stop 0"});
  // Low and slow: on the way down the extend track plays.
  g->getParent()->getParent()->setPosition({0.0f, 5.0f, 0.0f});
  dynamic_cast<EnginePhysicsNode*>(physicsNodeOf(g->getParent()))->engineSpeed = 0.0f;
  for (int i = 0; i < 30 && s_tracks != std::vector<std::string>{"start 1", "stop 0"}; ++i) {
    s_tracks.clear();
    g->update(c_tick, 0);
  }
  EXPECT_EQ(s_tracks, (std::vector<std::string>{"start 1", "stop 0"}));
  EXPECT_FALSE(g->retracted);
  t->release();
}

}  // namespace
}  // namespace orka::tes2::world::test
