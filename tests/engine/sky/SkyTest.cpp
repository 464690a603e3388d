#include <gtest/gtest.h>

#include "engine/menu/fx/DisplayFont.h"
#include "engine/sky/Sky.h"
#include "engine/sky/SkyModule.h"
#include "engine/sky/SunTemplateMarker.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/SunLight.h"
#include "tests/common/TempDir.h"
#include "tests/engine/sky/SkyTestSupport.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::sky {
namespace {

using SkyCommands = test::SkyTest;

std::vector<std::pair<std::string, float>> cloudsOldestFirst() {
  std::vector<std::pair<std::string, float>> out;
  for (Cloud* c = sky().newestCloud(); c; c = c->next) out.insert(out.begin(), {c->getName(), c->getHeight()});
  return out;
}

TEST_F(SkyCommands, CloudsStackBelowTheHeightOffsetAndRestack) {
  run("Sky.initSky\nSky.addCloud\nSky.addCloud\nSky.addCloud\n");
  using Clouds = std::vector<std::pair<std::string, float>>;
  EXPECT_EQ(cloudsOldestFirst(), (Clouds{{"cloud_0", 2500.0f}, {"cloud_1", 2167.0f}, {"cloud_2", 1834.0f}}));
  EXPECT_EQ(sky().currentCloud()->getName(), "cloud_2");
  EXPECT_EQ(run("Sky.getNClouds\n"), "3");
  run("Sky.changeOfsCloudDist 100\n");
  EXPECT_EQ(cloudsOldestFirst(), (Clouds{{"cloud_0", 2500.0f}, {"cloud_1", 2400.0f}, {"cloud_2", 2300.0f}}));

  // Removing cloud_1 and adding again names the new cloud after the count.
  run("Sky.getCloudbyName cloud_1\nSky.removeCloud\nSky.addCloud\nCloud.setHeight 5\n");
  run("Sky.getCloudbyName cloud_2\n");
  EXPECT_EQ(sky().currentCloud()->getHeight(), 5.0f);  // the newer of the two
  run("Sky.removeAll\n");
  EXPECT_EQ(run("Cloud.setHeight 1\n"), "Unknown object or method!");
}

TEST_F(SkyCommands, BlendModesByNameAnyCaseAndOutOfRangeAsZero) {
  run("Sky.addCloud\n");
  struct Case {
    const char* word;
    rend::BlendMode expected;
  };
  const Case cases[] = {{"bmsourcealpha", rend::BMSourceAlpha}, {"12", rend::BMZero}, {"BMDestColor", rend::BMDestColor},
                        {"0", rend::BMZero},                     {"BMOne", rend::BMOne}, {"nothing", rend::BMOne}};
  for (const Case& c : cases) {
    run(std::string("Cloud.setSrcBlend ") + c.word + "\n");
    EXPECT_EQ(sky().currentCloud()->getSrcBlend(), c.expected) << c.word;
  }
}

TEST_F(SkyCommands, TextureOffsetScrollsAndTheScaleResetsIt) {
  run("Sky.addCloud\nCloud.setSpeed 0.5 1\nCloud.setTexPos 0.25 0.5\n");
  sky().moveClouds(2.0f);
  EXPECT_EQ(sky().currentCloud()->getTexPos(), Vec2(1.25f, 2.5f));
  run("Cloud.setTexScale 3\n");
  EXPECT_EQ(sky().currentCloud()->getTexPos(), Vec2());
  EXPECT_EQ(run("Cloud.getTexScale\n"), "3");
  EXPECT_EQ(sky().currentCloud()->getTextureMatrix().at(1, 1), 3.0f);
  // Fixed argument counts.
  run("Cloud.setSpeed 7\n");
  EXPECT_EQ(sky().currentCloud()->getSpeed(), Vec3(0.5f, 1.0f, 0.0f));
}

TEST_F(SkyCommands, SunIsBoundOnceCountedAndReleasedByClose) {
  world::IObject* sun = placeObject("sun");
  placeObject("moon");
  static world::IObjectTemplate* s_marked;
  s_marked = reinterpret_cast<world::IObjectTemplate*>(1);
  setSunTemplateMarker([](world::IObjectTemplate* t) { s_marked = t; });
  run("Sky.setSun nothing\n");
  EXPECT_EQ(sky().getSun(), nullptr);
  const uint32_t references = sun->addRef() - 1;
  sun->release();
  run("Sky.setSun sun\nSky.setSun moon\n");
  setSunTemplateMarker(nullptr);
  ASSERT_EQ(sky().getSun(), sun);
  EXPECT_EQ(sky().getSunName(), "sun");
  EXPECT_NE(sun->getFlags() & world::OFMobile, 0u);
  EXPECT_EQ(s_marked, sun->getTemplate());
  EXPECT_EQ(sun->addRef() - 1, references + 1);
  sun->release();

  // Drawn, the sun keeps its distance along the light direction.
  run("Sky.sunLightDirectionVec 0/1/0\n");
  EXPECT_EQ(run("Sky.sunLightDirectionVec\n"), "0/1/0");
  EXPECT_EQ(world::getSunLightDirection(), Vec3(0.0f, 1.0f, 0.0f));

  run("Sky.closeSky\n");
  EXPECT_EQ(sky().getSun(), nullptr);
  EXPECT_EQ(sun->addRef() - 1, references);
  sun->release();
  EXPECT_TRUE(sun->isStopped());
  run("Sky.setSun moon\n");
  EXPECT_EQ(sky().getSunName(), "moon");
}

TEST_F(SkyCommands, SideTexturesLoadOnInitAndKeepTheirNames) {
  run("Sky.setSkyTextures u d f b l r\nSky.setSkyTextures only two\nSky.initSky\n");
  const std::map<std::string, std::string> expected{{"up", "u"},   {"down", "d"}, {"front", "f"},
                                                    {"back", "b"}, {"left", "l"}, {"right", "r"}};
  EXPECT_EQ(sky().getSideTextureNames(), expected);
  EXPECT_TRUE(sky().isInitialised());
  // No "SkyBox" template: no sky box, no view, nothing drawn.
  EXPECT_EQ(sky().getSkyBox(), nullptr);
  run("Sky.addCloud\n");
  sky().render(nullptr);
}

TEST_F(SkyCommands, ScriptIsWrittenAndReadBackToTheSameBytes) {
  placeObject("sun");
  const std::string script =
      "Sky.initSky\n"
      "Sky.setTexture clearSky\n"
      "Sky.setRotAngle 12.5\n"
      "Sky.addCloud\n"
      "Cloud.setSrcBlend bmsourcealpha\n"
      "Cloud.setSpeed 0.5 1\n"
      "Sky.addCloud\n"
      "Cloud.setName high\n"
      "Cloud.setTexScale 2\n"
      "Cloud.setDstBlend BMOne\n"
      "Sky.addCloud\n"
      "Sky.changeOfsCloudDist 100\n"
      "Sky.changeOfsSkyHeight 7\n"
      "Sky.setCloudFog 1\n"
      "Sky.setSun sun\n"
      "Sky.sunLightDirectionVec 0.5/0.707/0.25\n";
  run(script);
  EXPECT_EQ(run("Sky.saveAll s.con\n"), "1");
  const std::string golden = orka::test::readWholeFile(std::string(SKY_GOLDEN_DIR) + "/sky.con");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(readFile("s.con"), golden);

  resetSky();
  run(readFile("s.con"));
  EXPECT_EQ(run("Sky.saveAll saved/again.con\n"), "1");
  EXPECT_EQ(readFile("saved/again.con"), golden);
}

TEST_F(SkyCommands, SaveStaysInTheGameFoldersAndNeedsTheSkySetUp) {
  EXPECT_EQ(run("Sky.saveAll s.con\n"), "0");  // not set up
  run("Sky.initSky\n");
  EXPECT_EQ(run("Sky.saveAll ../s.con\n"), "0");
  EXPECT_EQ(tes2::test::countLog("Sky.saveAll refused a path outside the game folders: ../s.con"), 1);
  EXPECT_EQ(run("Sky.saveAll /tmp/s.con\n"), "0");
  // Without clouds: only the header, initSky and the angle.
  EXPECT_EQ(run("Sky.saveAll s.con\n"), "1");
  EXPECT_EQ(readFile("s.con"), "rem\nrem *** Sky ***\nrem\nSky.initSky\nSky.setRotAngle 0\n");
}

TEST(SkyModuleClasses, TheDisplayFontIsListed) {
  SkyModule module;
  std::vector<ClassEntry> list;
  module.getClassList(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].classId, fx::CLSID_DisplayFont);
  EXPECT_STREQ(list[0].classIdString, "orka.tes2.fx.Font.NewRend");
}

}  // namespace
}  // namespace orka::tes2::sky
