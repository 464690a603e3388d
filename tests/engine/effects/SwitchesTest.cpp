// The effect switches and the skidMark console object.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "engine/core/RefCounted.h"
#include "engine/effects/EffectServices.h"
#include "engine/effects/FlareRenderer.h"
#include "engine/effects/SkidMarkSettings.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::effects::test {
namespace {

using world::IObject;

class SwitchesTest : public EffectsTest {
 protected:
  void TearDown() override {
    lensFlareEnabled() = true;
    skidMarkSettings().attach(nullptr, nullptr);
    skidMarkSettings().setEnable(true);
    numSkidMarks() = 20;
    EffectsTest::TearDown();
  }
};

TEST_F(SwitchesTest, EnableParticlesWorksOnTheNegationAndStopsEmitters) {
  EXPECT_EQ(run("Debug.enableParticles\n"), "1");
  run("Debug.enableParticles 0\n");
  EXPECT_EQ(run("Debug.enableParticles\n"), "0");
  EXPECT_TRUE(particlesDisabled());

  run("ObjectTemplate.create Particle p\nObjectTemplate.timeToLive CRD_NONE/100/0/0\n"
      "ObjectTemplate.create Emitter e\nObjectTemplate.template p\nObjectTemplate.looping 1\nObjectTemplate.addChild 1\n");
  IObject* emitter = findTemplate("e")->createObject();
  ASSERT_NE(emitter, nullptr);
  emitter->start();
  emitter->handleEvent(0, 0);
  // The emitter keeps what it emits as children.
  for (int i = 0; i < 60; ++i) emitter->update(0.1f, 0);
  EXPECT_EQ(emitter->getFirstChild(), nullptr);
  run("Debug.enableParticles 1\n");
  for (int i = 0; i < 60; ++i) emitter->update(0.1f, 0);
  EXPECT_NE(emitter->getFirstChild(), nullptr);
  emitter->destroy();  // with the children the world holds
}

TEST_F(SwitchesTest, LensFlareEnableStartsOn) {
  EXPECT_EQ(run("lensFlare.enable\n"), "1");
  run("lensFlare.enable 0\n");
  EXPECT_FALSE(lensFlareEnabled());
  EXPECT_EQ(run("lensFlare.enable\n"), "0");
}

TEST_F(SwitchesTest, OcclusionQuadCommandsAreNeverActive) {
  // The console refuses a command that is not active as it does an unknown one.
  const std::string refused = "Unknown object or method!";
  EXPECT_EQ(run("Object.occlusionQuadVisible\n"), refused);  // no active object
  run("ObjectTemplate.create LensFlare f\nObjectTemplate.setLensFlareCount 2\nObjectTemplate.initLensFlares\n"
      "ObjectTemplate.create Particle p\n");
  IObject* flare = findTemplate("f")->createObject();
  IObject* particle = findTemplate("p")->createObject();
  ASSERT_NE(flare, nullptr);
  ASSERT_NE(particle, nullptr);
  for (IObject* active : {flare, particle}) {
    world::g_objectManager->setActiveObject(active);
    EXPECT_EQ(run("Object.occlusionQuadVisible 1\n"), refused);
    EXPECT_EQ(run("Object.occlusionQuadVisible\n"), refused);
    EXPECT_EQ(run("Object.setOcclusionQuadWidthHeight 5 6\n"), refused);
  }
  world::g_objectManager->setActiveObject(nullptr);
  particle->release();
  flare->release();
}

// Records what the settings forward.
class FakeSkidMarks final : public RefCounted<ISkidMarkRenderer> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  void setTexture(const std::string& name) override { calls.push_back("texture " + name); }
  void setBumpTexture(const std::string& name) override { calls.push_back("bump " + name); }
  void setPatchSize(float size) override { patchSize = size; }
  float getPatchSize() override { return patchSize; }
  void setNumPatches(uint32_t count) override { patches = count; }
  uint32_t getNumPatches() override { return patches; }
  void setShowBump(bool on) override { bump = on; }
  bool getShowBump() override { return bump; }
  void setMaterialSkidMarkExtraWidth(int32_t material, float width) override {
    calls.push_back("width " + std::to_string(material) + " " + numberText(width));
  }
  std::vector<std::string> calls;
  float patchSize = 0.0f;
  uint32_t patches = 0;
  bool bump = false;
};

TEST_F(SwitchesTest, SkidMarkSettingsAreKeptAndForwardedOnlyToAnAttachedRenderer) {
  EXPECT_EQ(run("skidMark.numSkidMarks\n"), "20");
  EXPECT_EQ(run("skidMark.enable 1\nskidMark.enable\n"), "1");
  EXPECT_FALSE(skidMarkSettings().isActive());
  // Nothing attached: the forwarding commands change nothing.
  EXPECT_EQ(run("skidMark.patchSize 3\nskidMark.patchSize\n"), "0");
  EXPECT_EQ(run("skidMark.showBump 1\nskidMark.showBump\n"), "0");

  tes2::test::LogCapture log;
  run("skidMark.setMaterialTrigLevels 3 1 2 3 4\nskidMark.setMaterialTrigLevels 40 9 9 9 9\n");
  for (uint32_t m = 0; m < SkidMarkSettings::c_materialCount; ++m) {
    const Vec4 expected = m == 3 ? Vec4(1.0f, 2.0f, 3.0f, 4.0f) : Vec4(0.75f, 0.25f, 0.75f, 0.5f);
    EXPECT_EQ(skidMarkSettings().triggerLevels(m), expected) << m;
  }
  EXPECT_EQ(log.texts(), std::vector<std::string>{"skidMark.setMaterialTrigLevels: material 40 is outside 0 to 31"});

  auto* renderer = new FakeSkidMarks();
  auto* attachment = new FakeSkidMarks();
  skidMarkSettings().attach(attachment, renderer);
  run("skidMark.patchSize 2.5\nskidMark.numPatches 7\nskidMark.showBump 1\nskidMark.setTexture skid\n"
      "skidMark.setBumpTexture skidBump\nskidMark.setMaterialSkidMarkExtraWidth 4.9 0.5\nskidMark.enable 1\n");
  EXPECT_EQ(run("skidMark.patchSize\n"), "2.5");
  EXPECT_EQ(run("skidMark.numPatches\n"), "7");
  EXPECT_EQ(run("skidMark.showBump\n"), "1");
  EXPECT_EQ(renderer->calls, (std::vector<std::string>{"texture skid", "bump skidBump", "width 4 0.5"}));
  EXPECT_TRUE(skidMarkSettings().isActive());
  run("skidMark.enable 0\n");
  EXPECT_FALSE(skidMarkSettings().isActive());
  skidMarkSettings().attach(nullptr, nullptr);
  renderer->release();
  attachment->release();
}

}  // namespace
}  // namespace orka::tes2::effects::test
