#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/content/AnimationCacheFile.h"
#include "tools/content/SkeletonFile.h"
#include "GeomTestSupport.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/geom/Skeleton.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using namespace orka::test;

class AnimationRegistryTest : public GeomFolderTest {
 protected:
  void SetUp() override {
    GeomFolderTest::SetUp();
    for (const char* name : {"a/walk.baf", "a/run.baf", "a/jump.baf", "a/crawl.baf"}) writeFile(name, clip(name));
    initAnimationStateMachine();
  }
  // Each clip turns the arm by its own angle.
  static std::string clip(const std::string& name) {
    float angle = static_cast<float>(name.size() * 7 % 90) * c_degToRad;
    Quat q(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    return writeBoneAnimationFile({constantBone("arm", q, {0.1f, 0, 0}, 3)}, 3);
  }
  // The arm's local matrix after sampling a clip of the registry.
  Mat4 pose(const std::string& name) {
    writeFile("two.ske", writeSkeletonFile(2, {{"root", 0xFFFF}, {"arm", 0}}));
    bool ok = false;
    Skeleton skeleton("two.ske", ok, nullptr);
    AnimationEntry* entry = getAnimationStateMachine()->getBoneAnimation(name);
    if (!entry) return Mat4();
    entry->animation->sample(skeleton, 0.5f, 1.0f, -1);
    return skeleton.bone(1).localMatrix;
  }
};

TEST_F(AnimationRegistryTest, ClipsAreLoadedOncePerExactName) {
  AnimationStateMachine& m = *getAnimationStateMachine();
  AnimationEntry* walk = m.getBoneAnimation("a/walk.baf");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(m.getBoneAnimation("a/walk.baf"), walk);
  AnimationEntry* upper = m.getBoneAnimation("A/WALK.baf");  // the disk resolves it, the registry does not
  ASSERT_NE(upper, nullptr);
  EXPECT_NE(upper, walk);
  EXPECT_EQ(m.getRegistry().size(), 2u);
  EXPECT_EQ(m.getBoneAnimation("a/missing.baf"), nullptr);
  EXPECT_EQ(m.getRegistry().size(), 2u);
}

TEST_F(AnimationRegistryTest, TheCacheListsNamesAndALaterRunStillPlaysThem) {
  Mat4 before[3];
  const char* names[3] = {"a/walk.baf", "a/run.baf", "a/jump.baf"};
  for (int i = 0; i < 3; ++i) before[i] = pose(names[i]);
  std::filesystem::create_directory(m_root + "/cache");
  runScript("AnimationStateMachine.saveAnimationCache\n");
  // The count, then each name after its length: what the content writer makes of the list.
  EXPECT_EQ(readFile("cache/animationCache.dat"), animationCacheFile({names[0], names[1], names[2]}));
  EXPECT_EQ(readFile("cache/animationCache.dat").size(), 4u + 3u * 4u + 29u);

  // The next run primes the registry from the cache: listed clips play as before,
  // and a clip the cache does not list still loads.
  destroyAnimationStateMachine();
  initAnimationStateMachine();
  EXPECT_NE(pose("a/crawl.baf"), Mat4());
  EXPECT_TRUE(isAnimationCacheLoaded());
  AnimationStateMachine& next = *getAnimationStateMachine();
  ASSERT_EQ(next.getRegistry().size(), 4u);
  EXPECT_EQ(next.getRegistry()[0]->fileName, "a/walk.baf");
  EXPECT_EQ(next.getRegistry()[3]->fileName, "a/crawl.baf");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pose(names[i]), before[i]) << names[i];
  EXPECT_EQ(next.getBoneAnimation("a/walk.baf")->animation->getFrameCount(), 3);
}

TEST_F(AnimationRegistryTest, ABrokenCacheLosesNothing) {
  struct Case {
    std::string data;
    size_t entries;
    bool message;
  } cases[] = {
      {LittleEndianWriter().i32(2).i32(10).bytes("a/walk.baf").i32(13).bytes("a/missing.baf").str(), 1, true},
      {LittleEndianWriter().i32(5).i32(9).bytes("a/run.baf").i32(1000).bytes("short").str(), 1, true},
      {LittleEndianWriter().i32(-4).str(), 0, true},
      {"", 0, true},
  };
  for (const Case& c : cases) {
    writeFile("cache/animationCache.dat", c.data);
    initAnimationStateMachine();
    m_log.clear();
    AnimationStateMachine& m = *getAnimationStateMachine();
    AnimationEntry* crawl = m.getBoneAnimation("a/crawl.baf");
    ASSERT_NE(crawl, nullptr);
    EXPECT_EQ(m.getRegistry().size(), c.entries + 1);
    EXPECT_EQ(!m_log.texts().empty(), c.message);
  }
}

// A cache the content writer made primes the registry with its clips in its
// order before any is asked for, each read from its own file; an empty list
// primes nothing.
TEST_F(AnimationRegistryTest, ACacheFromTheContentWriterPrimesItsClipsInOrder) {
  const std::vector<std::vector<std::string>> lists = {
      {"a/jump.baf", "a/walk.baf", "a/run.baf"}, {"a/crawl.baf"}, {}};
  for (const std::vector<std::string>& list : lists) {
    SCOPED_TRACE(list.size());
    writeFile("cache/animationCache.dat", animationCacheFile(list));
    resetAnimationCacheLoaded();
    initAnimationStateMachine();
    AnimationStateMachine& m = *getAnimationStateMachine();
    ASSERT_NE(m.getBoneAnimation("a/walk.baf"), nullptr);
    EXPECT_TRUE(isAnimationCacheLoaded());
    std::vector<std::string> primed;
    for (const auto& entry : m.getRegistry()) primed.push_back(entry->fileName);
    std::vector<std::string> expected = list;
    if (std::find(list.begin(), list.end(), "a/walk.baf") == list.end()) expected.push_back("a/walk.baf");
    EXPECT_EQ(primed, expected);
    for (const auto& entry : m.getRegistry()) {
      ASSERT_NE(entry->animation, nullptr);
      EXPECT_EQ(entry->animation->getFrameCount(), 3) << entry->fileName;
    }
    EXPECT_TRUE(m_log.texts().empty());
  }
}

}  // namespace
}  // namespace orka::tes2::geom::test
