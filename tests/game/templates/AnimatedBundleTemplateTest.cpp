// Animated bundle templates: their commands, writer, and the skeleton and
// skin files they build.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/geom/BoneNames.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonPools.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/GameTemplateTestSupport.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
using tes2::geom::Skeleton;

// Little-endian bytes as the built files hold them.
class Bytes {
 public:
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& u8(uint8_t v) { return raw(&v, 1); }
  Bytes& f32(float v) { return raw(&v, 4); }
  Bytes& vec3(const Vec3& v) { return f32(v.x).f32(v.y).f32(v.z); }
  Bytes& name(const std::string& text) {
    u16(static_cast<uint16_t>(text.size() + 1));
    return raw(text.c_str(), text.size() + 1);
  }
  const std::string& str() const { return m_data; }

 private:
  // The test machines are little-endian; the writer under test does not assume it.
  Bytes& raw(const void* p, size_t n) {
    m_data.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string m_data;
};

class AnimatedBundleTest : public GameTemplateTest {
 protected:
  // The written script without its create line, which names the template.
  static std::string body(tes2::world::IObjectTemplate* t) {
    const std::string text = script(t);
    return text.substr(text.find('\n') + 1);
  }
  AnimatedBundleTemplate* make(const std::string& name) {
    run("ObjectTemplate.create AnimatedBundle " + name + "\n");
    return find<AnimatedBundleTemplate>(name);
  }
  // Three parts placed apart, each declared a bone.
  AnimatedBundleTemplate* threeBones() {
    AnimatedBundleTemplate* t = make("rig");
    run("ObjectTemplate.addTemplate hip\nObjectTemplate.setPosition 1/2/3\nObjectTemplate.useAsBone 0/0.5/0\n"
        "ObjectTemplate.addTemplate knee\nObjectTemplate.setPosition -4/0.25/8\n"
        "ObjectTemplate.setRotation 90/0/0\nObjectTemplate.useAsBone 0/0/0\n"
        "ObjectTemplate.addTemplate foot\nObjectTemplate.setRotation 30/45/10\nObjectTemplate.useAsBone 1/1/1\n");
    return t;
  }
};

TEST_F(AnimatedBundleTest, KindAnswersItsFamilyAndTheBundleOnes) {
  AnimatedBundleTemplate* t = make("a");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getClassId(), 38044u);
  for (uint32_t family : {38044u, 38001u, 38014u, 37999u}) EXPECT_EQ(t->queryTemplateInterface(family), t);
  EXPECT_EQ(t->queryTemplateInterface(38034), nullptr);
  EXPECT_FLOAT_EQ(t->checkBoneDistance, 0.5f);
  EXPECT_EQ(t->skeleton(), nullptr);
  EXPECT_FALSE(t->skeletonPartAsMain);
  // The family's commands are methods: no read form, exact argument counts.
  EXPECT_EQ(run("ObjectTemplate.setCheckBoneDistance 2 3\n"), "Too many arguments, the max no of arguments is 1!");
  run("ObjectTemplate.setCheckBoneDistance 0.25\nObjectTemplate.setAnimationState idle\n"
      "ObjectTemplate.useSkeletonPartAsMain x\n");
  EXPECT_FLOAT_EQ(t->checkBoneDistance, 0.25f);
  EXPECT_EQ(t->animationState, "idle");
  EXPECT_TRUE(t->skeletonPartAsMain);
  run("ObjectTemplate.create Item i\n");
  EXPECT_EQ(run("ObjectTemplate.useAsBone 1/2/3\n"), "Unknown object or method!");
}

TEST_F(AnimatedBundleTest, BonesAndTargetsBelongToTheLastAddedChild) {
  AnimatedBundleTemplate* t = make("a");
  run("ObjectTemplate.setBoneOriginOffset 9/9/9\nObjectTemplate.useAsBone 1/2/3\n"
      "ObjectTemplate.addTemplate p\nObjectTemplate.addTemplate q\nObjectTemplate.useAsBone 4/5/6\n"
      "ObjectTemplate.setBoneOriginOffset 0/1/0\n");
  ASSERT_EQ(t->bones.size(), 2u);
  EXPECT_EQ(t->bones[0].childIndex, -1);
  EXPECT_EQ(t->bones[0].originOffset, Vec3(0, 0, 0));  // given before any bone: dropped
  EXPECT_EQ(t->bones[1].childIndex, 1);
  EXPECT_EQ(t->bones[1].offset, Vec3(4, 5, 6));
  EXPECT_EQ(t->bones[1].originOffset, Vec3(0, 1, 0));

  const uint16_t id = tes2::geom::BoneNames::instance().findOrAdd("left wrist");
  run("ObjectTemplate.addSkeletonIK left_wrist 1/2/3 90/0/0\nObjectTemplate.addTemplate r\n"
      "ObjectTemplate.addSkeletonIK LEFT_WRIST 4/5/6 10/20/30\nObjectTemplate.addSkeletonIK no_such_bone 0/0/0 0/0/0\n");
  ASSERT_EQ(t->ikEntries.size(), 2u);
  EXPECT_EQ(t->ikEntries[0].boneId, id);
  EXPECT_EQ(t->ikEntries[0].childIndex, 1);  // the replaced entry keeps its child
  EXPECT_EQ(t->ikEntries[0].position, Vec3(4, 5, 6));
  Mat4 expected;
  expected.rotateByAngles(Vec3(10, 20, 30));
  EXPECT_EQ(t->ikEntries[0].rotation, expected);
  EXPECT_EQ(t->ikEntries[1].boneId, 0xFFFF);
  EXPECT_EQ(t->ikEntries[1].childIndex, 2);
}

TEST_F(AnimatedBundleTest, BuildSkeletonWritesTheDeclaredBonesAndLoadsBack) {
  AnimatedBundleTemplate* t = make("empty");
  run("ObjectTemplate.buildSkeleton Skeletons/empty.ske\n");
  EXPECT_EQ(readFile("Skeletons/empty.ske"), Bytes().i32(1).i32(0).str());

  t = threeBones();
  run("ObjectTemplate.buildSkeleton Skeletons/rig.ske\n");
  const std::string file = readFile("Skeletons/rig.ske");
  ASSERT_EQ(file.size(), 182u);
  Bytes expected;
  expected.i32(1).i32(3);
  for (int i = 0; i < 3; ++i) {
    expected.name("bone" + std::to_string(i)).u16(0xFFFF);
    const Mat4& m = t->getChildTransform(i);
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 4; ++row) expected.f32(m.at(row, column));
  }
  EXPECT_EQ(file, expected.str());
  EXPECT_EQ(file.substr(8, 8), std::string("\x06\x00" "bone0\x00", 8));
  EXPECT_EQ(file.substr(16, 2), "\xff\xff");

  bool ok = false;
  auto* loaded = new Skeleton("Skeletons/rig.ske", ok, nullptr);
  ASSERT_TRUE(ok);
  ASSERT_EQ(loaded->getBoneCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded->bone(i).localMatrix, t->getChildTransform(i)) << i;
    EXPECT_EQ(loaded->bone(i).parent, nullptr);
    EXPECT_EQ(tes2::geom::BoneNames::instance().getName(static_cast<int16_t>(loaded->bone(i).id)),
              "bone" + std::to_string(i));
  }
  delete loaded;
}

TEST_F(AnimatedBundleTest, BuildCommandsWriteOnlyInsideTheGameFolders) {
  threeBones();
  tes2::test::LogCapture log;
  for (const char* line : {"ObjectTemplate.buildSkeleton ../x.ske\n", "ObjectTemplate.buildSkeleton /tmp/x.ske\n",
                           "ObjectTemplate.buildSkin mesh ../x.skn\n"})
    EXPECT_EQ(run(line), "") << line;
  EXPECT_FALSE(fileExists("../x.ske"));
  EXPECT_FALSE(fileExists("../x.skn"));
  ASSERT_EQ(log.texts().size(), 3u);
  EXPECT_NE(log.texts()[0].find("buildSkeleton refused a path outside the game folders: ../x.ske"), std::string::npos);
  EXPECT_NE(log.texts()[2].find("buildSkin refused"), std::string::npos);
  // No animated mesh of that name: no file and no message.
  run("ObjectTemplate.buildSkin noMesh Skins/rig.skn\n");
  EXPECT_FALSE(fileExists("Skins/rig.skn"));
  EXPECT_EQ(log.texts().size(), 3u);
}

TEST_F(AnimatedBundleTest, SkeletonLoadsBindsPartsAndReplacesItsPredecessor) {
  // A skeleton whose second bone has a blank in its name.
  Bytes file;
  file.i32(1).i32(2);
  for (const char* name : {"root", "gun mount"}) {
    file.name(name).u16(0xFFFF);
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 4; ++row) file.f32(row == column ? 1.0f : 0.0f);
  }
  writeFile("Skeletons/turret.ske", file.str());

  AnimatedBundleTemplate* t = make("turret");
  run("ObjectTemplate.addTemplate base\nObjectTemplate.bindToSkeletonPart gun_mount\n");
  EXPECT_TRUE(t->partBindings.empty());  // no skeleton yet
  run("ObjectTemplate.createSkeleton Skeletons/turret.ske\n");
  ASSERT_NE(t->skeleton(), nullptr);
  run("ObjectTemplate.addTemplate barrel\nObjectTemplate.bindToSkeletonPart gun_mount\n"
      "ObjectTemplate.bindToSkeletonPart not_a_bone\nObjectTemplate.bindToSkeletonPart Root\n");
  ASSERT_EQ(t->partBindings.size(), 2u);
  EXPECT_EQ(t->partBindings[0].childIndex, 1);
  EXPECT_EQ(t->partBindings[0].boneIndex, 1);
  EXPECT_EQ(t->partBindings[1].boneIndex, 0);

  // The second skeleton returns the first to the pool: one block stays out.
  run("ObjectTemplate.createSkeleton Skeletons/turret.ske\n");
  {
    tes2::test::LogCapture log;
    tes2::geom::releaseSkeletonPools();
    EXPECT_EQ(log.texts().size(), 2u);  // the small bone pool and the skeleton pool
    for (const std::string& text : log.texts()) EXPECT_NE(text.find("still holds 1 blocks"), std::string::npos);
  }
  // A file that does not load leaves no skeleton but keeps its path.
  run("ObjectTemplate.createSkeleton Skeletons/missing.ske\n");
  EXPECT_EQ(t->skeleton(), nullptr);
  EXPECT_EQ(t->skeletonFile, "Skeletons/missing.ske");
  {
    tes2::test::LogCapture log;
    tes2::geom::releaseSkeletonPools();
    EXPECT_TRUE(log.texts().empty());
  }
  tes2::geom::createSkeletonPools();
}

TEST_F(AnimatedBundleTest, WriterPutsSkeletonAndBoneLinesWhereTheyReplay) {
  AnimatedBundleTemplate* bare = make("bare");
  const std::string base = body(bare);
  EXPECT_EQ(base.find("rem"), std::string::npos);
  writeFile("Skeletons/s.ske", Bytes().i32(1).i32(0).str());

  // A skeleton and no children: the two lines, no separators.
  run("ObjectTemplate.createSkeleton Skeletons/s.ske\nObjectTemplate.setAnimatedTextureSpeed 0/0.5\n");
  EXPECT_EQ(body(bare),
            base + "ObjectTemplate.createSkeleton Skeletons/s.ske\nObjectTemplate.setAnimatedTextureSpeed 0/0.5\n");

  AnimatedBundleTemplate* t = threeBones();
  run("ObjectTemplate.setBoneOriginOffset 0/-0.5/0\nObjectTemplate.createSkeleton Skeletons/s.ske\n"
      "ObjectTemplate.setCheckBoneDistance 3\nObjectTemplate.setAnimationState run\n");
  const std::string text = body(t);
  const std::string expected =
      "ObjectTemplate.createSkeleton Skeletons/s.ske\n"
      "rem -------------------------------------\n"
      "ObjectTemplate.addTemplate hip\n"
      "ObjectTemplate.setPosition 1/2/3\n"
      "ObjectTemplate.useAsBone 0/0.5/0\n"
      "ObjectTemplate.setBoneOriginOffset 0/0/0\n"
      "ObjectTemplate.addTemplate knee\n"
      "ObjectTemplate.setPosition -4/0.25/8\n"
      "ObjectTemplate.setRotation 90/0/0\n"
      "ObjectTemplate.useAsBone 0/0/0\n"
      "ObjectTemplate.setBoneOriginOffset 0/0/0\n"
      "ObjectTemplate.addTemplate foot\n"
      "ObjectTemplate.setRotation 30/45/10\n"
      "ObjectTemplate.useAsBone 1/1/1\n"
      "ObjectTemplate.setBoneOriginOffset 0/-0.5/0\n"
      "rem -------------------------------------\n";
  EXPECT_EQ(text, base + expected);

  // Replayed into a fresh template the script writes itself again.
  run("ObjectTemplate.create AnimatedBundle copy\n" + expected);
  EXPECT_EQ(body(find<AnimatedBundleTemplate>("copy")), text);
}

TEST_F(AnimatedBundleTest, SkinHoldsTheNearestBonePerVertexWithItsOffset) {
  AnimatedBundleTemplate* t = make("arm");
  run("ObjectTemplate.addTemplate upper\nObjectTemplate.setPosition 2/3/0\nObjectTemplate.useAsBone 0/0.5/0\n"
      "ObjectTemplate.setBoneOriginOffset 0/1/0\n"
      "ObjectTemplate.addTemplate lower\nObjectTemplate.setPosition 0/0/5\nObjectTemplate.useAsBone 0/0/0\n");
  const std::vector<Vec3> vertices = {{2, 3.5f, 0}, {2, 1.5f, 0}, {9, 9, 9}, {0.5f, 0, 5}, {1.5f, 2.9f, 0}};

  // A check distance below every distance: no records, only the bone list.
  run("ObjectTemplate.setCheckBoneDistance 0.1\n");
  ASSERT_TRUE(t->writeSkin(vertices, "Skins/none.skn"));
  EXPECT_EQ(readFile("Skins/none.skn"), Bytes().i32(1).i32(0).u16(2).name("bone0").name("bone1").str());

  run("ObjectTemplate.setCheckBoneDistance 2\n");
  ASSERT_TRUE(t->writeSkin(vertices, "Skins/arm.skn"));
  // The line between offsets lies at the bone's y minus the origin offset's y (3 - 1 = 2).
  struct Record {
    Vec3 vertex;
    uint16_t bone;
    Vec3 offset;
  };
  const Record records[] = {
      {{2, 3.5f, 0}, 0, Vec3(0, 0.5f, 0) - Vec3(0, 0.5f, 0)},     // above: bone offset taken away
      {{2, 1.5f, 0}, 0, Vec3(0, -1.5f, 0) + Vec3(0, 0.5f, 0)},    // below: bone offset added
      {{0.5f, 0, 5}, 1, Vec3(0.5f, 0, 0)},                         // the nearer second bone
      {{1.5f, 2.9f, 0}, 0, Vec3(1.5f, 2.9f, 0) - Vec3(2, 3, 0) - Vec3(0, 0.5f, 0)},
  };
  Bytes expected;
  expected.i32(1).i32(4);
  for (const Record& r : records) expected.vec3(r.vertex).u8(1).u16(r.bone).f32(1.0f).vec3(r.offset);
  expected.u16(2).name("bone0").name("bone1");
  EXPECT_EQ(readFile("Skins/arm.skn"), expected.str());
}

}  // namespace
}  // namespace orka::ks::test
