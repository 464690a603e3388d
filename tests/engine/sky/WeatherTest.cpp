#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/rend/IBlocks.h"
#include "engine/sky/Weather.h"
#include "tests/engine/sky/SkyTestSupport.h"

namespace orka::tes2::sky {
namespace {

using WeatherCommands = test::SkyTest;

std::string newPartScript() {
  std::string text =
      "rem\nrem *** Weather Data Base  ***\nrem\nWeather.initWeather\nWPart.type 0\nWPart.radius 0\n"
      "WPart.partSize 1/1\nWPart.speed 0/-5/0\nWPart.numParticles 0\n";
  for (int i = 0; i < 8; ++i) text += "WPart.setTexture " + std::to_string(i) + " \n";
  return text + "WPart.random 1\nWPart.displacement 0/0/0\n";
}

TEST_F(WeatherCommands, ANewPartWritesItsDefaults) {
  EXPECT_EQ(run("Weather.saveAll w.con"), "0");  // nothing set up
  EXPECT_EQ(run("WPart.radius"), "Unknown object or method!");
  run("Weather.initWeather");
  EXPECT_EQ(run("Weather.saveAll weather/w.con"), "1");
  EXPECT_EQ(readFile("weather/w.con"), newPartScript());
  EXPECT_EQ(run("WPart.color"), "1/1/1/1");
  EXPECT_EQ(run("WPart.fadeInValue"), "1e-08");
  EXPECT_EQ(run("WPart.centerAroundObject"), "camera");

  // A second part is not written; read back, the script gives one part.
  run("Weather.initWeather\nWPart.radius 5");
  EXPECT_EQ(run("Weather.saveAll w.con"), "1");
  EXPECT_EQ(readFile("w.con"), newPartScript());
  resetWeather();
  run(readFile("w.con"));
  EXPECT_EQ(weather().getPartCount(), 1);
  EXPECT_EQ(run("Weather.saveAll ../w.con"), "0");
  EXPECT_EQ(tes2::test::countLog("Weather.saveAll refused a path outside the game folders: ../w.con"), 1);
}

TEST_F(WeatherCommands, ParticlesGetVertexStorageOfTheirKind) {
  run("Weather.initWeather\nWPart.type 1\nWPart.numParticles 10");
  WPart* part = weather().lastPart();
  IVertexBlock* block = part->getVertexBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->getVertexCount(), 40u);
  EXPECT_EQ(block->getFormat(), 0x4841u);
  EXPECT_EQ(block->getStride(), 40u);
  EXPECT_TRUE(part->active);

  run("WPart.type 0\nWPart.numParticles 3");
  ASSERT_NE(part->getVertexBlock(), nullptr);
  EXPECT_EQ(part->getVertexBlock()->getVertexCount(), 3u);
  EXPECT_EQ(part->getVertexBlock()->getFormat(), 0x241u);

  run("WPart.type 7\nWPart.active 0\nWPart.numParticles 0");
  EXPECT_EQ(part->getType(), 0);
  EXPECT_EQ(part->getVertexBlock(), nullptr);
  EXPECT_TRUE(part->particles().empty());
  EXPECT_TRUE(part->active);  // set even with nothing spawned
  run("WPart.close");
  EXPECT_FALSE(part->active);
}

TEST_F(WeatherCommands, SpawnPointsLieInTheScaledSphereWithTheirOffsets) {
  run("Weather.initWeather\nWPart.type 1\nWPart.random 2\nWPart.numParticles 50\nWPart.radius 3");
  run("WPart.scale 1/2/0.5");
  WPart* part = weather().lastPart();
  ASSERT_EQ(part->particles().size(), 50u);
  for (const auto& p : part->particles()) {
    const Vec3 unscaled(p->position.x, p->position.y / 2.0f, p->position.z / 0.5f);
    EXPECT_LE(std::sqrt(unscaled.lengthSquared()), 3.0f + 1e-5f);
    EXPECT_GT(p->directionOffset.y, 0.0f);
    EXPECT_LE(p->directionOffset.y, 2.0f);
    EXPECT_LE(std::fabs(p->directionOffset.x), 2.0f);
    EXPECT_EQ(p->owner, part);
  }
  // Radius 0: every point at the centre; random 0: no offset.
  run("WPart.random 0\nWPart.radius 0");
  for (const auto& p : part->particles()) {
    EXPECT_EQ(p->position, Vec3());
    EXPECT_EQ(p->directionOffset, Vec3());
  }
}

TEST_F(WeatherCommands, UnitNumbersFromTheSharedGenerator) {
  geom::globalRandom().setSeed(0x759dc150);
  // First state 0x33447f9d: ((s | 0x80) >> 7) + 1 = 0x6688ff + 1.
  EXPECT_EQ(weatherUnit(), float(0x668900) / 16777216.0f);
  // Second 0x4e89f7fa: (0x9d13ef + 1) / 2^23 - 1.
  EXPECT_FLOAT_EQ(weatherDirection(), float(0x9d13f0) / 8388608.0f - 1.0f);
}

TEST_F(WeatherCommands, RefusalsAndLimits) {
  run("Weather.initWeather\nWPart.numParticles 4\nWPart.radius 2");
  WPart* part = weather().lastPart();
  run("WPart.radius -1");
  EXPECT_EQ(part->getRadius(), 2.0f);
  EXPECT_EQ(tes2::test::countLog("WPart.radius: a negative radius is refused: -1"), 1);
  run("WPart.numParticles -3");
  EXPECT_EQ(part->getNumParticles(), 4);
  EXPECT_EQ(tes2::test::countLog("WPart.numParticles: a negative count is refused: -3"), 1);
  run("WPart.setTexture 9 rain");
  EXPECT_EQ(tes2::test::countLog("WPart.setTexture: no texture slot 9 (0 to 7)"), 1);
  EXPECT_EQ(run("WPart.getTexture 8"), "Wrong index!");
  run("WPart.pointSpriteMaxSize 100\nWPart.pointSpriteMinSize 0.5");
  EXPECT_EQ(run("WPart.pointSpriteMaxSize"), "64");
  EXPECT_EQ(run("WPart.pointSpriteMinSize"), "1");
  run("WPart.pointSpriteMaxSize 32");
  EXPECT_EQ(run("WPart.pointSpriteMaxSize"), "32");
  run("WPart.fadeInValue 4\nWPart.color 1/0.5/0/0.2");
  EXPECT_EQ(run("WPart.fadeInValue"), "4");
  EXPECT_EQ(part->getPackedColor(), 0x33007fffu);
}

TEST_F(WeatherCommands, CrossFadeTakesTheFirstTimeOnlyAndPartsGoLastFirst) {
  run("Weather.initWeather\nWeather.crossFade 1 2 0\nWeather.crossFade 3 4 5\nWeather.crossFade 6 7 8");
  EXPECT_EQ(weather().crossFadeFrom, 3);
  EXPECT_EQ(weather().crossFadeTimeLeft, 5.0f);
  run("Weather.initWeather\nWPart.radius 9\nWeather.removeLastWeather");
  EXPECT_EQ(weather().getPartCount(), 1);
  EXPECT_EQ(run("WPart.radius"), "0");
  run("Weather.removeAllWeather\nWeather.removeLastWeather");
  EXPECT_EQ(weather().getPartCount(), 0);
  EXPECT_TRUE(weather().isInitialised());
}

}  // namespace
}  // namespace orka::tes2::sky
