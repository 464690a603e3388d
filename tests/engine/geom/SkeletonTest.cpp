#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tools/content/SkeletonFile.h"
#include "GeomTestSupport.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/Skeleton.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using orka::content::LittleEndianWriter;
using orka::content::SkeletonBoneDef;
using orka::content::writeSkeletonFile;

Mat4 pose(const Quat& q, const Vec3& t) {
  Mat4 m = q.toMatrix();
  m.setRow(3, t, 1.0f);
  return m;
}

Quat axisAngle(const Vec3& axis, float degrees) {
  float h = degrees * c_degToRad * 0.5f, s = std::sin(h);
  return Quat(axis.x * s, axis.y * s, axis.z * s, std::cos(h));
}

// A small body: pelvis, spine, head, and an arm of upper arm, forearm, hand.
std::vector<SkeletonBoneDef> body() {
  return {{"Pelvis", 0xFFFF, pose(axisAngle({0, 1, 0}, 30), {0, 1, 0})},
          {"Spine", 0, pose(axisAngle({1, 0, 0}, 10), {0, 0.5f, 0})},
          {"Head  ", 1, pose(axisAngle({0, 0, 1}, -20), {0, 0.4f, 0.1f})},
          {"UpperArm", 1, pose(axisAngle({0, 0, 1}, 45), {0.3f, 0.3f, 0})},
          {"ForeArm", 3, pose(axisAngle({0, 1, 0}, 60), {0.4f, 0, 0})},
          {"Hand", 4, pose(Quat(), {0.3f, 0, 0})}};
}

void expectNear(const Mat4& a, const Mat4& b, float tolerance, const std::string& what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << what << " element " << i;
}

std::unique_ptr<Skeleton> load(const std::string& name, bool& ok) {
  return std::make_unique<Skeleton>(name, ok, nullptr);
}

class SkeletonTest : public GeomFolderTest {};

TEST_F(SkeletonTest, VersionOneAndTwoGiveTheSameWorldMatrices) {
  writeFile("v1.ske", writeSkeletonFile(1, body()));
  writeFile("v2.ske", writeSkeletonFile(2, body()));
  bool ok1 = false, ok2 = false;
  auto one = load("v1.ske", ok1);
  auto two = load("v2.ske", ok2);
  ASSERT_TRUE(ok1);
  ASSERT_TRUE(ok2);
  ASSERT_EQ(one->getBoneCount(), 6);
  // The rest pose is computed on reading: the hand is the arm chain's product.
  Mat4 expected;
  expected.multiply(body()[5].local, body()[4].local);
  expected.multiply(expected, body()[3].local);
  expected.multiply(expected, body()[1].local);
  expected.multiply(expected, body()[0].local);
  expectNear(one->bone(5).worldMatrix, expected, 1e-5f, "version 1 hand");
  for (int i = 0; i < 6; ++i) expectNear(one->bone(i).worldMatrix, two->bone(i).worldMatrix, 1e-5f, "bone");
  EXPECT_EQ(one->getFileName(), "v1.ske");
}

TEST_F(SkeletonTest, NamesAreCleanedAndDepthsFollowTheParents) {
  writeFile("body.ske", writeSkeletonFile(2, body()));
  bool ok = false;
  auto skeleton = load("body.ske", ok);
  ASSERT_TRUE(ok);
  BoneNames& names = BoneNames::instance();
  EXPECT_EQ(skeleton->bone(2).id, names.find("head"));
  EXPECT_EQ(names.getName(static_cast<int16_t>(skeleton->bone(2).id)), "head");
  EXPECT_EQ(skeleton->findBone(static_cast<uint16_t>(names.find("HAND"))), 5);
  EXPECT_EQ(skeleton->findBone(names.findOrAdd("not in this skeleton")), Skeleton::c_noBone);
  EXPECT_EQ(Skeleton().findBone(0), Skeleton::c_noBone);
  const int depths[6] = {0, 1, 2, 2, 3, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(skeleton->bone(i).depth, depths[i]) << i;
  EXPECT_EQ(skeleton->bone(0).parent, nullptr);
  EXPECT_EQ(skeleton->bone(4).parent, &skeleton->bone(3));
}

TEST_F(SkeletonTest, RefusedFilesAreLoggedWithTheirName) {
  auto bonesOf = [](int count) {
    std::vector<SkeletonBoneDef> bones(count);
    for (int i = 0; i < count; ++i) bones[i] = {"b" + std::to_string(i), static_cast<uint16_t>(i ? i - 1 : 0xFFFF)};
    return bones;
  };
  std::string noNul = LittleEndianWriter().i32(2).i32(1).u16(3).bytes("abc").u16(0xFFFF).str() + std::string(28, '\0');
  std::string longName = writeSkeletonFile(2, {{std::string(256, 'n'), 0xFFFF}});
  std::string parentAfter = writeSkeletonFile(2, {{"a", 1}, {"b", 0xFFFF}});
  std::string own = writeSkeletonFile(2, {{"a", 0}});
  std::string full = writeSkeletonFile(1, body());
  struct Case {
    std::string data;
    std::string message;
  } cases[] = {
      {writeSkeletonFile(3, body()), "Skeleton file bad.ske wrong file version 3\n"},
      {writeSkeletonFile(2, bonesOf(81)), "Skeleton file bad.ske has 81 bones, at most 80 are allowed\n"},
      {LittleEndianWriter().i32(1).i32(-1).str(), "Skeleton file bad.ske has -1 bones, at most 80 are allowed\n"},
      {noNul, "Skeleton file bad.ske bone 0 has a name over 255 bytes or without its end\n"},
      {longName, "Skeleton file bad.ske bone 0 has a name over 255 bytes or without its end\n"},
      {parentAfter, "Skeleton file bad.ske bone 0 has parent 1, which does not come before it\n"},
      {own, "Skeleton file bad.ske bone 0 has parent 0, which does not come before it\n"},
      {full.substr(0, full.size() - 1), "Skeleton file bad.ske is truncated\n"},
      {"", "Skeleton file bad.ske is truncated\n"},
  };
  for (const Case& c : cases) {
    writeFile("bad.ske", c.data);
    m_log.clear();
    bool ok = true;
    auto skeleton = load("bad.ske", ok);
    EXPECT_FALSE(ok) << c.message;
    EXPECT_EQ(m_log.texts(), std::vector<std::string>{c.message});
  }
  // A name of exactly 255 characters and 80 bones are still read.
  for (const std::string& data : {writeSkeletonFile(2, {{std::string(255, 'n'), 0xFFFF}}), writeSkeletonFile(2, bonesOf(80))}) {
    writeFile("good.ske", data);
    bool ok = false;
    load("good.ske", ok);
    EXPECT_TRUE(ok);
  }
  m_log.clear();
  bool ok = true;
  load("missing.ske", ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(m_log.texts().empty());
}

TEST_F(SkeletonTest, TenBonesUseTheSmallPoolElevenTheLarge) {
  auto chain = [](int count) {
    std::vector<SkeletonBoneDef> bones(count);
    for (int i = 0; i < count; ++i)
      bones[i] = {"c" + std::to_string(i), static_cast<uint16_t>(i ? i - 1 : 0xFFFF), pose(Quat(), {1, 0, 0})};
    return bones;
  };
  writeFile("ten.ske", writeSkeletonFile(2, chain(10)));
  writeFile("eleven.ske", writeSkeletonFile(2, chain(11)));
  bool ok = false;
  auto ten = load("ten.ske", ok);
  auto eleven = load("eleven.ske", ok);
  EXPECT_EQ(ten->getBonePool(), BonePool::Small);
  EXPECT_EQ(eleven->getBonePool(), BonePool::Large);

  // A copy takes the array that fits its own count and re-points the parents.
  auto copy = std::make_unique<Skeleton>();
  copy->copyFrom(*eleven);
  EXPECT_EQ(copy->getBonePool(), BonePool::Large);
  copy->copyFrom(*ten);
  ASSERT_EQ(copy->getBoneCount(), 10);
  EXPECT_EQ(copy->getBonePool(), BonePool::Small);
  EXPECT_EQ(copy->bone(9).parent, &copy->bone(8));
  copy->updateBoneMatrices(nullptr, -1);
  EXPECT_FLOAT_EQ(copy->bone(9).worldMatrix.at(3, 0), 10.0f);
}

TEST_F(SkeletonTest, LevelOfDetailCollapseAndOverrides) {
  writeFile("body.ske", writeSkeletonFile(2, body()));
  bool ok = false;
  auto s = load("body.ske", ok);
  ASSERT_TRUE(ok);
  Mat4 rest[6];
  for (int i = 0; i < 6; ++i) rest[i] = s->bone(i).worldMatrix;

  // Depth 0: roots are computed, the others keep their rotation and take the root's position.
  Mat4 moved;
  moved.setRow(3, Vec3(5, 0, 0), 1.0f);
  s->updateBoneMatrices(&moved, 0);
  EXPECT_FLOAT_EQ(s->bone(0).worldMatrix.at(3, 0), 5.0f);
  for (int i = 1; i < 6; ++i) {
    EXPECT_EQ(s->bone(i).worldMatrix.row(3), s->bone(0).worldMatrix.row(3)) << i;
    EXPECT_EQ(s->bone(i).worldMatrix.row(0), rest[i].row(0)) << i;
  }
  s->updateBoneMatrices(nullptr, -1);

  // Collapse below the spine: head and arm copy the spine's matrix.
  uint16_t spine = static_cast<uint16_t>(BoneNames::instance().find("spine"));
  s->collapseBelow(spine);
  s->collapseBelow(static_cast<uint16_t>(BoneNames::instance().find("forearm")));  // one at a time
  s->updateBoneMatrices(nullptr, -1);
  EXPECT_EQ(s->getCollapseRoot(), 1);
  EXPECT_EQ(s->bone(0).worldMatrix, rest[0]);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(s->bone(i).worldMatrix, rest[1]) << i;
  s->clearCollapse();
  s->updateBoneMatrices(nullptr, -1);
  for (int i = 0; i < 6; ++i) expectNear(s->bone(i).worldMatrix, rest[i], 1e-6f, "after clearCollapse");

  // An override turns a child in place (its translation is ignored) and a root fully.
  Bone& head = s->bone(2);
  head.overrideMatrix = pose(axisAngle({0, 1, 0}, 90), {7, 7, 7});
  head.override = &head.overrideMatrix;
  s->updateBoneMatrices(nullptr, -1);
  Mat4 expected = rest[2];
  expected.multiplyRotation(rest[2], head.overrideMatrix);
  expectNear(head.worldMatrix, expected, 1e-5f, "override");
  s->clearBoneOverrides();
  EXPECT_EQ(head.override, nullptr);
}

TEST_F(SkeletonTest, CollisionBonesSkipRootsAndRepeat) {
  writeFile("body.ske", writeSkeletonFile(2, body()));
  bool ok = false;
  auto s = load("body.ske", ok);
  BoneNames& names = BoneNames::instance();
  s->setCollisionBone(static_cast<uint16_t>(names.find("pelvis")), 0.2f, 0.1f, 3);  // a root
  s->setCollisionBone(static_cast<uint16_t>(names.find("head")), 0.2f, 0.1f, 3);
  s->setCollisionBone(static_cast<uint16_t>(names.find("head")), 0.25f, 0.0f, 4);
  s->setCollisionBone(names.findOrAdd("tail"), 0.2f, 0.1f, 3);
  EXPECT_EQ(s->getCollisionBones(), (std::vector<int32_t>{2, 2}));
  EXPECT_FLOAT_EQ(s->bone(2).collisionRadius, 0.25f);
  EXPECT_EQ(s->bone(2).collisionMaterial, 4);
  EXPECT_FLOAT_EQ(s->bone(0).collisionRadius, -1.0f);
  Skeleton copy;
  copy.copyFrom(*s);
  EXPECT_EQ(copy.getCollisionBones(), s->getCollisionBones());
}

// Three unit bones along x; the end bone reaches targets 1.5 away.
TEST_F(SkeletonTest, TwoBoneIkReachesTheTarget) {
  std::vector<SkeletonBoneDef> arm = {{"ikroot", 0xFFFF, pose(Quat(), {0, 0, 0})},
                                       {"ikmid", 0, pose(Quat(), {1, 0, 0})},
                                       {"ikend", 1, pose(Quat(), {1, 0, 0})}};
  writeFile("arm.ske", writeSkeletonFile(2, arm));
  const Vec3 targets[] = {{1.5f, 0, 0}, {0, 1.5f, 0}, {0.6f, 1.2f, 0.6f}, {-0.5f, 1.0f, -1.0f}};
  for (Vec3 target : targets) {
    float length = std::sqrt(target.lengthSquared());
    target = target * (1.5f / length);
    bool ok = false;
    auto s = load("arm.ske", ok);
    Mat4 orientation = pose(axisAngle({0, 0, 1}, 30), {});
    s->setIkTarget(2, target, orientation);
    s->updateBoneMatrices(nullptr, -1);
    Vec3 reached = s->bone(2).worldMatrix.row(3);
    EXPECT_NEAR(std::sqrt((reached - target).lengthSquared()), 0.0f, 1e-4f)
        << target.x << " " << target.y << " " << target.z;
    EXPECT_NEAR(std::sqrt((s->bone(1).worldMatrix.row(3)).lengthSquared()), 1.0f, 1e-5f);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(s->bone(2).worldMatrix.row(r), orientation.row(r));
    s->clearIkTargets();
    EXPECT_EQ(s->bone(2).ikTarget, -1);
    s->updateBoneMatrices(nullptr, -1);
    EXPECT_FLOAT_EQ(s->bone(2).worldMatrix.at(3, 0), 2.0f);
  }
}

TEST_F(SkeletonTest, IkOutsideAConsecutiveChainIsSkipped) {
  // The end bone's parent is not right before it, and a root has no chain at all.
  std::vector<SkeletonBoneDef> bones = {{"a", 0xFFFF, pose(Quat(), {0, 0, 0})},
                                         {"m", 0, pose(Quat(), {1, 0, 0})},
                                         {"side", 0, pose(Quat(), {0, 1, 0})},
                                         {"e", 1, pose(Quat(), {1, 0, 0})}};
  writeFile("gap.ske", writeSkeletonFile(2, bones));
  bool ok = false;
  auto s = load("gap.ske", ok);
  s->setIkTarget(3, {0, 1.5f, 0}, Mat4());
  s->setIkTarget(0, {0, 1.5f, 0}, Mat4());
  s->updateBoneMatrices(nullptr, -1);
  EXPECT_EQ(s->bone(3).worldMatrix.row(3), Vec3(2, 0, 0));
  EXPECT_EQ(s->bone(1).worldMatrix.row(3), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace orka::tes2::geom::test
