#include <string>

#include <gtest/gtest.h>

#include "engine/io/MemoryStream.h"
#include "game/templates/FireArmsTemplate.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using FireArmsWriterTest = TemplateScriptWorld;

std::string bundleLines(FireArmsTemplate* t) {
  auto* stream = new tes2::io::MemoryStream();
  EXPECT_TRUE(t->AnimatedBundleTemplate::writeScript(static_cast<tes2::io::IMemoryStream*>(stream)));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

TEST_F(FireArmsWriterTest, DefaultsCoolDownAndTwoBarrelsSurviveAReplay) {
  run("ObjectTemplate.create FireArms plain\n");
  EXPECT_EQ(script("plain"), bundleLines(find<FireArmsTemplate>("plain")) +
                                 "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3\nObjectTemplate.velocity 200\n");

  run("ObjectTemplate.create FireArms cooled\nObjectTemplate.coolDownPerSec 0.3\n"
      "ObjectTemplate.addFireArmsPosition 0.5/0/1 0/0/5\nObjectTemplate.addFireArmsPosition -0.5/0/1 0/0/-5\n");
  auto* cooled = find<FireArmsTemplate>("cooled");
  EXPECT_FLOAT_EQ(cooled->coolDownPerUpdate, 0.01f);
  const std::string first = script("cooled");
  EXPECT_NE(first.find("ObjectTemplate.coolDownPerSec 0.3\n"), std::string::npos) << first;
  EXPECT_NE(first.find("ObjectTemplate.addFireArmsPosition 0.5/0/1 0/0/5\n"
                       "ObjectTemplate.addFireArmsPosition -0.5/0/1 0/0/-5\n"),
            std::string::npos)
      << first;

  endWorld();
  startWorld();
  ASSERT_EQ(run(first), "cooled");
  EXPECT_EQ(script("cooled"), first);
  auto* again = find<FireArmsTemplate>("cooled");
  EXPECT_EQ(again->fireArmsPositions, (std::vector<tes2::Vec3>{{0.5f, 0, 1}, {-0.5f, 0, 1}}));
  EXPECT_EQ(again->fireArmsRotations, (std::vector<tes2::Vec3>{{0, 0, 5}, {0, 0, -5}}));
}

}  // namespace
}  // namespace orka::ks::test
