#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tools/content/SkeletonFile.h"
#include "GeomTestSupport.h"
#include "engine/core/MemoryAccounting.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/MemoryStream.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using namespace orka::test;

std::unique_ptr<BoneAnimation> loadClip(const std::string& name, bool& ok) {
  return std::make_unique<BoneAnimation>(name, ok, nullptr);
}

Quat axisAngle(const Vec3& axis, float degrees) {
  float h = degrees * c_degToRad * 0.5f, s = std::sin(h);
  return Quat(axis.x * s, axis.y * s, axis.z * s, std::cos(h));
}

class BoneAnimationTest : public GeomFolderTest {
 protected:
  // A two-bone skeleton "root" and "arm", both at rest.
  std::unique_ptr<Skeleton> skeleton() {
    writeFile("two.ske", writeSkeletonFile(2, {{"Root", 0xFFFF}, {"Arm", 0}}));
    bool ok = false;
    auto s = std::make_unique<Skeleton>("two.ske", ok, nullptr);
    return ok ? std::move(s) : nullptr;
  }
};

TEST_F(BoneAnimationTest, RunsCoverTheirFramesAndDecodeAtThePrecision) {
  AnimationBoneDef bone;
  bone.name = "Arm ";
  // Channel 0: a constant run of 5 frames, then three frames of their own.
  bone.channels[0] = joinRuns({constantRun(5, 32767), framesRun({-32767, 0, 16384})});
  for (int c = 1; c < 7; ++c) bone.channels[c] = constantRun(8, static_cast<int16_t>(c * 1000));
  writeFile("runs.baf", writeBoneAnimationFile({bone}, 8));
  bool ok = false;
  auto clip = loadClip("runs.baf", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(clip->getFrameCount(), 8);
  EXPECT_EQ(clip->getBoneCount(), 1);
  const float expected[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 0.0f, 16384.0f / 32767.0f};
  for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(clip->channelValue(0, 0, f), expected[f]) << f;
  EXPECT_FLOAT_EQ(clip->channelValue(0, 6, 3), 6000.0f / 32767.0f);

  // Eight bits of precision: 255 is 1.0.
  AnimationBoneDef coarse = bone;
  coarse.channels[0] = constantRun(8, 255);
  writeFile("coarse.baf", writeBoneAnimationFile({coarse}, 8, 8));
  EXPECT_FLOAT_EQ(loadClip("coarse.baf", ok)->channelValue(0, 0, 7), 1.0f);
}

TEST_F(BoneAnimationTest, KeysAndFractionsOfAPosition) {
  writeFile("ten.baf", writeBoneAnimationFile({constantBone("arm", Quat(), {}, 10)}, 10));
  bool ok = false;
  auto clip = loadClip("ten.baf", ok);
  ASSERT_TRUE(ok);
  struct Case {
    bool looping;
    float position;
    int key0, key1;
    float fraction;
  } cases[] = {
      {false, 0.5f, 4, 5, 0.5f},  {false, 1.5f, 8, 9, 1.0f},  {false, 1.0f, 8, 9, 1.0f},
      {false, -0.5f, 0, 0, 0.0f}, {false, 0.0f, 0, 1, 0.0f},  {true, 0.95f, 9, 0, 0.5f},
      {true, 1.25f, 2, 3, 0.5f},  {true, -0.25f, 7, 8, 0.5f}, {true, NAN, 0, 1, 0.0f},
  };
  for (const Case& c : cases) {
    clip->setLooping(c.looping);
    int key0 = -1, key1 = -1;
    float fraction = -1;
    ASSERT_TRUE(clip->computeKeys(c.position, key0, key1, fraction));
    EXPECT_EQ(key0, c.key0) << c.looping << " " << c.position;
    EXPECT_EQ(key1, c.key1) << c.looping << " " << c.position;
    EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.looping << " " << c.position;
  }
  // One frame only: both keys 0, also past the end.
  writeFile("one.baf", writeBoneAnimationFile({constantBone("arm", Quat(), {}, 1)}, 1));
  auto single = loadClip("one.baf", ok);
  int key0, key1;
  float fraction;
  ASSERT_TRUE(single->computeKeys(2.0f, key0, key1, fraction));
  EXPECT_EQ(key0, 0);
  EXPECT_EQ(key1, 0);
}

TEST_F(BoneAnimationTest, SamplingSetsAndBlendsTheBones) {
  auto s = skeleton();
  ASSERT_TRUE(s);
  Quat turned = axisAngle({0, 0, 1}, 90);
  // Frames 0 and 1 of the arm: a quarter turn about z, moving from x = 0 to x = 2.
  AnimationBoneDef arm = constantBone("ARM", turned, {}, 2);
  arm.channels[4] = channelOf({0, fixed15(0.5f)});
  writeFile("move.baf", writeBoneAnimationFile({arm, constantBone("tail", Quat(), {}, 2)}, 2));
  bool ok = false;
  auto clip = loadClip("move.baf", ok);
  ASSERT_TRUE(ok);
  clip->sample(*s, 0.5f, 1.0f, -1);
  EXPECT_TRUE(clip->isResolved());
  Mat4 expected = turned.toMatrix();
  expected.setRow(3, Vec3(0.25f, 0, 0), 1.0f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(s->bone(1).localMatrix.m[i], expected.m[i], 1e-4f) << i;

  // Weight 0.5 over that pose towards the rest pose of another clip: halfway.
  writeFile("rest.baf", writeBoneAnimationFile({constantBone("arm", Quat(), {}, 2)}, 2));
  auto rest = loadClip("rest.baf", ok);
  rest->sample(*s, 0.0f, 0.5f, -1);
  Mat4 half = axisAngle({0, 0, 1}, 45).toMatrix();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(s->bone(1).localMatrix.at(r, c), half.at(r, c), 1e-4f);
  EXPECT_NEAR(s->bone(1).localMatrix.at(3, 0), 0.125f, 1e-5f);

  // The depth limit leaves deeper bones alone; the no-interpolation bit takes key 0 as it is.
  clip->sample(*s, 0.5f, 1.0f, 0);
  EXPECT_NEAR(s->bone(1).localMatrix.at(3, 0), 0.125f, 1e-5f);
  clip->sample(*s, 0.5f, 0.25f, 1 | BoneAnimation::c_noInterpolation);
  EXPECT_NEAR(s->bone(1).localMatrix.at(3, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(s->bone(1).localMatrix.at(0, 1), turned.toMatrix().at(0, 1), 1e-4f);
}

TEST_F(BoneAnimationTest, RefusedFilesAreLoggedWithTheirName) {
  AnimationBoneDef good = constantBone("arm", Quat(), {}, 4);
  auto with = [&](auto change) {
    AnimationBoneDef bone = good;
    change(bone);
    return writeBoneAnimationFile({bone}, 4);
  };
  std::vector<AnimationBoneDef> many(256, good);
  std::string full = writeBoneAnimationFile({good}, 4);
  struct Case {
    std::string data;
    std::string message;
  } cases[] = {
      {writeBoneAnimationFile({good}, 4, 15, 2), "BoneAnimation file bad.baf wrong file version 2\n"},
      {writeBoneAnimationFile(many, 4), "BoneAnimation file bad.baf has more than 255 bones\n"},
      {writeBoneAnimationFile({good}, 4, 0), "BoneAnimation file bad.baf has precision bits 0\n"},
      {with([](AnimationBoneDef& b) { b.wordCountExtra = -1; }),
       "BoneAnimation file bad.baf has channel words past the bone's count\n"},
      {with([](AnimationBoneDef& b) { b.channels[3] = framesRun({1, 2, 3, 4, 5}); b.channels[3].pop_back(); }),
       "BoneAnimation file bad.baf has a run that leaves its channel\n"},
      {with([](AnimationBoneDef& b) { b.channels[2] = {static_cast<uint16_t>(4 | 0x80)}; }),
       "BoneAnimation file bad.baf has a run that leaves its channel\n"},
      {with([](AnimationBoneDef& b) { b.channels[5] = constantRun(3, 7); }),
       "BoneAnimation file bad.baf has runs that cover fewer frames than the clip\n"},
      {with([](AnimationBoneDef& b) { b.name = std::string(256, 'x'); }),
       "BoneAnimation file bad.baf has a bone name over 255 bytes or without its end\n"},
      {full.substr(0, full.size() - 2), "BoneAnimation file bad.baf is truncated\n"},
      {"", "BoneAnimation file bad.baf is truncated\n"},
  };
  for (const Case& c : cases) {
    writeFile("bad.baf", c.data);
    m_log.clear();
    bool ok = true;
    auto clip = loadClip("bad.baf", ok);
    EXPECT_FALSE(ok) << c.message;
    EXPECT_EQ(m_log.texts(), std::vector<std::string>{c.message});
  }
  m_log.clear();
  bool ok = true;
  loadClip("missing.baf", ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(m_log.texts().empty());
}

TEST_F(BoneAnimationTest, AClipFromAStreamIsEmptyAndChangesNothing) {
  auto s = skeleton();
  Mat4 before = s->bone(1).localMatrix;
  bool ok = false;
  // The cache's stream: nothing is read from it.
  auto* stream = new io::MemoryStream();
  stream->write("data", 4);
  stream->seek(0, 0);
  BoneAnimation clip("cached.baf", ok, stream);
  EXPECT_EQ(stream->bytesLeft(), 4u);
  stream->release();
  EXPECT_TRUE(ok);
  EXPECT_EQ(clip.getBoneCount(), 0);
  EXPECT_EQ(clip.getFrameCount(), 0);
  clip.sample(*s, 0.5f, 1.0f, -1);
  EXPECT_EQ(s->bone(1).localMatrix, before);
  EXPECT_TRUE(clip.writeToStream(nullptr));
}

TEST_F(BoneAnimationTest, MemoryIsAccountedWhileTheClipLives) {
  auto bytes = [] {
    const auto& table = memoryAccounting().table();
    auto category = table.find(MemoryAccounting::categoryKey("Animation"));
    if (category == table.end()) return 0;
    int total = 0;
    for (const auto& [sub, items] : category->second)
      for (const auto& [name, item] : items) total += item.bytes;
    return total;
  };
  writeFile("ten.baf", writeBoneAnimationFile({constantBone("arm", Quat(), {}, 10)}, 10));
  int before = bytes();
  bool ok = false;
  {
    auto clip = loadClip("ten.baf", ok);
    EXPECT_GT(bytes(), before);
  }
  EXPECT_EQ(bytes(), before);
}

TEST(BoneNames, NamesCompareWithoutCase) {
  BoneNames& names = BoneNames::instance();
  uint16_t id = names.findOrAdd("Left Knee");
  EXPECT_EQ(names.findOrAdd("LEFT KNEE"), id);
  EXPECT_EQ(names.find("left knee"), id);
  EXPECT_EQ(names.find("right knee"), -1);
  EXPECT_EQ(names.getName(static_cast<int16_t>(id)), "Left Knee");
  EXPECT_EQ(names.getName(-1), "Invalid bone name index");
  EXPECT_EQ(names.getName(static_cast<int16_t>(names.size())), "Invalid bone name index");
}

}  // namespace
}  // namespace orka::tes2::geom::test
