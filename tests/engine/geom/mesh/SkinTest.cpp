// Skin files: weight clean-up while reading, binding to a skeleton, skinned
// positions, and refused files.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/Skin.h"
#include "engine/io/MemoryStream.h"
#include "tools/content/SkeletonFile.h"
#include "tools/content/SkinFile.h"
#include "tests/engine/rend_dx8/RendererFixture.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

using orka::content::LittleEndianWriter;

using Weight = SkinWeightDef;

std::string skinFile(int32_t version, const std::vector<std::vector<Weight>>& vertices,
                     const std::vector<std::string>& bones) {
  std::vector<SkinVertexDef> defs;
  for (const auto& weights : vertices) defs.push_back({Vec3(9, 8, 7), weights});
  return writeSkinFile(version, defs, bones);
}

io::MemoryStream* streamOf(const std::string& data) {
  auto* s = new io::MemoryStream();
  s->write(data.data(), uint32_t(data.size()));
  s->seek(0, 0);
  return s;
}

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override { tes2::test::startLogCapture(); }
  void TearDown() override { tes2::test::stopLogCapture(); }
  std::unique_ptr<Skin> load(const std::string& data, bool& ok) {
    io::MemoryStream* s = streamOf(data);
    auto skin = std::make_unique<Skin>("body.skn", ok, s);
    s->release();
    return skin;
  }
};

TEST_F(SkinTest, WeightsAreSortedCutToTwoAndRenormalised) {
  const struct {
    const char* what;
    std::vector<Weight> in;
    std::vector<std::pair<uint16_t, float>> out;
  } cases[] = {
      {"three weights keep the two largest", {{0, 0.1f}, {1, 0.6f}, {2, 0.3f}}, {{1, 0.7f}, {2, 0.3f}}},
      {"only small weights share evenly", {{0, 0.005f}, {1, 0.004f}}, {{0, 0.5f}, {1, 0.5f}}},
      {"five equal weights keep the first read", {{0, 0.2f}, {1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}},
       {{0, 0.8f}, {1, 0.2f}}},
      {"two weights stay as stored", {{1, 0.25f}, {0, 0.5f}}, {{0, 0.5f}, {1, 0.25f}}},
      {"no weights", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = false;
    auto skin = load(skinFile(2, {c.in}, {"a", "b", "c", "d", "e"}), ok);
    ASSERT_TRUE(ok);
    const auto& weights = skin->getVertices()[0].weights;
    ASSERT_EQ(weights.size(), c.out.size());
    for (size_t i = 0; i < weights.size(); ++i) {
      EXPECT_EQ(weights[i].bone, c.out[i].first);
      EXPECT_FLOAT_EQ(weights[i].weight, c.out[i].second);
    }
  }
  EXPECT_EQ(tes2::test::countLog("Skin body.skn contains a vertex that doesn't connect to any bone."), 1);
}

// Read before any test draws from it: the executable's tests share the process.
const uint32_t g_randomAtStart = globalRandom().state();

TEST(ProcessRandom, StartsFromItsFixedState) { EXPECT_EQ(g_randomAtStart, 0x759dc150u); }

TEST_F(SkinTest, RefusedFiles) {
  bool ok = true;
  auto skin = load(skinFile(3, {{{0, 1.0f}}}, {"a"}), ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(tes2::test::countLog("Skin file body.sknwrong file version 3"), 1);
  EXPECT_TRUE(skin->getVertices().empty());

  // A bone index past the bone list, a truncated file, a vertex count past the data.
  const std::string whole = skinFile(1, {{{0, 1.0f}}, {{1, 0.5f}, {0, 0.5f}}}, {"a", "b"});
  load(skinFile(1, {{{2, 1.0f}}}, {"a", "b"}), ok);
  EXPECT_FALSE(ok);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    load(whole.substr(0, cut), ok);
    EXPECT_FALSE(ok) << cut;
  }
  LittleEndianWriter big;
  big.i32(1).i32(0x7fffffff);
  load(big.str(), ok);
  EXPECT_FALSE(ok);
}

TEST_F(SkinTest, BindingAndSkinnedPositions) {
  Mat4 moved;
  moved.setRow(3, Vec3(0, 10, 0), 1.0f);
  bool ok = false;
  io::MemoryStream* s = streamOf(orka::content::writeSkeletonFile(2, {{"SkinRoot", 0xFFFF}, {"SkinArm", 0, moved}}));
  Skeleton skeleton("body.ske", ok, s);
  s->release();
  ASSERT_TRUE(ok);

  const std::string data = skinFile(2,
                                    {{{0, 1.0f, Vec3(1, 0, 0)}},
                                     {{1, 0.5f, Vec3(1, 0, 0)}, {0, 0.5f, Vec3(1, 0, 0)}},
                                     {{2, 1.0f, Vec3(5, 5, 5)}}},
                                    {"SkinRoot", "SkinArm", "SkinMissingBone"});
  auto skin = load(data, ok);
  ASSERT_TRUE(ok);
  std::vector<Vec3> positions;
  ASSERT_TRUE(skin->skinVertices(skeleton, positions, {0, 1, 2}, false));
  EXPECT_TRUE(skin->isBound());
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_EQ(positions[0].x, 1.0f);
  EXPECT_EQ(positions[1].y, 5.0f);  // half way between the two bones
  // The third vertex's only bone is not in the skeleton: it keeps its stored point.
  EXPECT_TRUE(skin->getVertices()[2].weights.empty());
  EXPECT_EQ(positions[2].x, 9.0f);
  ASSERT_TRUE(skin->skinVertices(skeleton, positions, {1}, true));
  EXPECT_EQ(positions[0].y, 10.0f);  // first bone only: the arm
}

}  // namespace
}  // namespace orka::tes2::geom::test
