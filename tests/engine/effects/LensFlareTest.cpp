// Lens flare templates with their commands, lens flare objects and the sun
// marking, without a renderer.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "engine/effects/FlareRenderer.h"
#include "engine/effects/LensFlare.h"
#include "engine/effects/LensFlareObject.h"
#include "engine/sky/SunTemplateMarker.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldObject.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::effects::test {
namespace {

using world::IObject;

class LensFlareTest : public EffectsTest {
 protected:
  LensFlare* create(const std::string& name, const std::string& lines = "") {
    run("ObjectTemplate.create LensFlare " + name + "\n" + lines);
    return static_cast<LensFlare*>(findTemplate(name));
  }
  std::vector<std::string> textureNames(LensFlare* flare) {
    std::vector<std::string> names;
    for (const auto& sprite : flare->sprites()) names.push_back(sprite->textureName);
    return names;
  }
};

TEST_F(LensFlareTest, CountsAreTakenOnce) {
  create("a", "ObjectTemplate.setLensFlareCount 3\nObjectTemplate.setLensFlareCount 5\n"
              "ObjectTemplate.setCoronaCount -1\nObjectTemplate.setCoronaCount 2\nObjectTemplate.setCoronaCount 4\n");
  EXPECT_EQ(run("ObjectTemplate.getNumFlares\n"), "3");
  EXPECT_EQ(run("ObjectTemplate.getNumCoronas\n"), "2");
  // Counts build no sprites by themselves.
  EXPECT_TRUE(static_cast<LensFlare*>(findTemplate("a"))->sprites().empty());
}

TEST_F(LensFlareTest, InitBuildsFlaresThenCoronasAndTheCommandsAddressThem) {
  LensFlare* flare = create("f", "ObjectTemplate.setLensFlareCount 2\nObjectTemplate.setCoronaCount 3\n"
                                 "ObjectTemplate.flareScaleDistance 40\nObjectTemplate.initLensFlares\n");
  ASSERT_EQ(flare->sprites().size(), 5u);
  EXPECT_EQ(textureNames(flare), (std::vector<std::string>{"flare0", "flare1", "flare2", "flare3", "flare4"}));
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(flare->sprites()[i]->isCorona, i >= 2) << i;
  EXPECT_EQ(run("ObjectTemplate.getTotSprites\n"), "5");
  EXPECT_EQ(run("ObjectTemplate.flareScaleDistance\n"), "15");

  run("ObjectTemplate.setCoronaColor 255/0/0/255 0\nObjectTemplate.setFlareSize 1.5/2 1\n"
      "ObjectTemplate.setCoronaRot 0.5 2\nObjectTemplate.setFlareFadeAngleFactor 3 0\n"
      "ObjectTemplate.setCoronaSize2 4/5 1\nObjectTemplate.setFlareColor2 1/2/3/4 0\n");
  const auto& s = flare->sprites();
  EXPECT_EQ(s[2]->color, Vec4(255.0f, 0.0f, 0.0f, 255.0f));
  EXPECT_EQ(s[0]->color, Vec4(255.0f, 255.0f, 255.0f, 255.0f));
  EXPECT_EQ(s[1]->size, Vec2(1.5f, 2.0f));
  EXPECT_EQ(s[4]->rot, 0.5f);
  EXPECT_EQ(s[0]->fadeAngleFactor, 3.0f);
  EXPECT_EQ(s[3]->size2, Vec2(4.0f, 5.0f));
  EXPECT_EQ(s[0]->color2, Vec4(1.0f, 2.0f, 3.0f, 4.0f));

  // Indexes outside the counts change nothing: flare 2 is no flare, corona 3 no corona.
  run("ObjectTemplate.setFlareRot 9 2\nObjectTemplate.setCoronaRot 9 3\nObjectTemplate.setFlareRot 9 -1\n");
  for (const auto& sprite : s) EXPECT_NE(sprite->rot, 9.0f);

  // A second init appends another set; the count and the addressing keep the first.
  run("ObjectTemplate.initLensFlares\n");
  EXPECT_EQ(flare->sprites().size(), 10u);
  EXPECT_EQ(run("ObjectTemplate.getTotSprites\n"), "5");
  EXPECT_EQ(flare->sprites()[7]->textureName, "flare2");
  run("ObjectTemplate.setCoronaRot 7 0\n");
  EXPECT_EQ(flare->sprites()[2]->rot, 7.0f);
  EXPECT_EQ(flare->sprites()[7]->rot, 1.0f);
}

TEST_F(LensFlareTest, InitWithoutCountsOrPastTheCapMakesNothing) {
  LensFlare* empty = create("empty", "ObjectTemplate.flareScaleDistance 40\nObjectTemplate.initLensFlares\n"
                                     "ObjectTemplate.setFlareRot 2 0\n");
  EXPECT_TRUE(empty->sprites().empty());
  EXPECT_EQ(run("ObjectTemplate.flareScaleDistance\n"), "40");

  // A negative total makes no sprite.
  LensFlare* negative = create("negative", "ObjectTemplate.setCoronaCount -3\nObjectTemplate.initLensFlares\n");
  EXPECT_TRUE(negative->sprites().empty());

  tes2::test::LogCapture log;
  LensFlare* huge = create("huge", "ObjectTemplate.setLensFlareCount 1000\nObjectTemplate.setCoronaCount 25\n"
                                   "ObjectTemplate.initLensFlares\n");
  EXPECT_TRUE(huge->sprites().empty());
  EXPECT_EQ(huge->totalSprites, 0);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"LensFlare huge: 1025 more sprites would pass 1024, none made"});
  LensFlare* full = create("full", "ObjectTemplate.setLensFlareCount 512\nObjectTemplate.initLensFlares\n"
                                   "ObjectTemplate.initLensFlares\nObjectTemplate.initLensFlares\n");
  EXPECT_EQ(full->sprites().size(), 1024u);
}

TEST_F(LensFlareTest, CommandsAnswerOnlyForALensFlareAndTheWriterWritesNothing) {
  LensFlare* flare = create("f", "ObjectTemplate.enable 0\nObjectTemplate.setIsSun 1\n");
  EXPECT_FALSE(flare->enabled);
  EXPECT_TRUE(flare->isSun);
  EXPECT_EQ(flare->queryTemplateInterface(38014), flare);
  EXPECT_EQ(flare->queryTemplateInterface(37999), flare);
  EXPECT_EQ(written(flare), "<failed>");

  run("ObjectTemplate.create Particle p\n");
  EXPECT_EQ(run("ObjectTemplate.getNumFlares\n"), "Unknown object or method!");  // not active
}

TEST_F(LensFlareTest, ObjectsLinkTheSpritesAndLetGoOfThemWhenDestroyed) {
  LensFlare* flare = create("f", "ObjectTemplate.setLensFlareCount 1\nObjectTemplate.setCoronaCount 2\n"
                                 "ObjectTemplate.initLensFlares\nObjectTemplate.setIsSun 1\n");
  IObject* first = flare->createObject();
  IObject* second = flare->createObject();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* object = static_cast<LensFlareObject*>(second);
  EXPECT_TRUE(object->isSun());
  EXPECT_EQ(object->totalSprites(), 3);
  EXPECT_EQ(object->flareCount(), 1);
  EXPECT_NE(object->getFlags() & world::OFHasUpdate, 0u);
  ASSERT_NE(object->flareRenderer(), nullptr);
  EXPECT_EQ(object->flareRenderer()->vertices().size(), 12u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flare->sprites()[i]->owner, object);
    EXPECT_EQ(flare->sprites()[i]->index, i);
  }
  // Releasing the first leaves the sprites naming the second; releasing the second frees them.
  first->release();
  for (const auto& sprite : flare->sprites()) EXPECT_EQ(sprite->owner, object);
  second->release();
  for (const auto& sprite : flare->sprites()) EXPECT_EQ(sprite->owner, nullptr);
  EXPECT_EQ(flare->sprites().size(), 3u);
}

TEST_F(LensFlareTest, WithoutSpritesOrPoolNoRendererOrNoObject) {
  LensFlare* flare = create("bare");
  IObject* object = flare->createObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<LensFlareObject*>(object)->flareRenderer(), nullptr);
  EXPECT_EQ(object->getFlags() & world::OFHasUpdate, 0u);
  object->release();

  world::releaseWorldObjectPools();
  tes2::test::LogCapture log;
  EXPECT_EQ(flare->createObject(), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  world::createWorldObjectPools();
}

TEST_F(LensFlareTest, TheSkysSunMarksItsLensFlareTemplate) {
  LensFlare* flare = create("glow");
  run("ObjectTemplate.create Particle p\n");
  sky::markSunTemplate(findTemplate("p"));  // another kind is left alone
  EXPECT_FALSE(flare->isSun);
  sky::markSunTemplate(flare);
  EXPECT_TRUE(flare->isSun);
}

TEST_F(LensFlareTest, TheSampleModsSunLoads) {
  const std::string script = orka::test::readWholeFile(std::string(EFFECTS_MODS_DIR) +
                                                       "/Objects/Effects/LensFlares/sun.con");
  ASSERT_FALSE(script.empty());
  tes2::test::LogCapture log;
  run(script);
  auto* sun = static_cast<LensFlare*>(findTemplate("sun"));
  ASSERT_NE(sun, nullptr);
  EXPECT_TRUE(sun->isSun);
  EXPECT_EQ(sun->flareScaleDistance, 20.0f);
  EXPECT_EQ(textureNames(sun), (std::vector<std::string>{"sun", "flareRing", "corona"}));
  EXPECT_EQ(sun->sprites()[2]->size2, Vec2(24.0f, 24.0f));
  EXPECT_TRUE(log.texts().empty());
}

}  // namespace
}  // namespace orka::tes2::effects::test
