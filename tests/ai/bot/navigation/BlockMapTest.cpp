// The block map: cell packing, shared and private blocks, the ".raw" file
// byte for byte, refused files, and the 8-bit image.
#include "ai/bot/navigation/BlockMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/bot/navigation/BitMatrix.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathMapDoubles.h"

using namespace orka::ks::ai;
using orka::ks::ai::test::fileBytes;
using orka::ks::ai::test::haveTool;
using orka::ks::ai::test::toolOutput;

namespace {

int32_t word32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
  return int32_t(v);
}

// A search map's level 0: one-unit cells, 1 bit, 64 x 64 cells a block.
BlockMap levelZero(int32_t bits = 10) { return BlockMap("TankLevel0Map", 0, 0, 6, bits, bits); }

bool sameValues(const BlockMap& a, const BlockMap& b) {
  for (int32_t z = 0; z < a.extentZ(); z += 1 << a.cellShift())
    for (int32_t x = 0; x < a.extentX(); x += 1 << a.cellShift())
      if (a.getValue({x, 0, z}) != b.getValue({x, 0, z})) return false;
  return true;
}

class BlockMapTest : public ::testing::Test {
 protected:
  orka::ks::ai::test::PoolRegistry pools;
  orka::ks::ai::test::DiskFolder files;
};

TEST(BlockMapShapeTest, DerivedSizesFromTheShifts) {
  orka::ks::ai::test::PoolRegistry pools;
  struct Case {
    int32_t cellShift, valueShift, blockShift, bits;
    int32_t words, blocksX;
  };
  for (const Case& c : {Case{0, 0, 6, 10, 128, 16}, Case{1, 1, 6, 10, 64, 16}, Case{0, 0, 2, 4, 2, 4},
                        Case{2, 0, 8, 7, 128, 1}, Case{0, 5, 6, 10, 4096, 16}}) {
    BlockMap map("m", c.cellShift, c.valueShift, c.blockShift, c.bits, c.bits);
    EXPECT_EQ(map.wordsPerBlock(), c.words) << c.cellShift << " " << c.valueShift << " " << c.blockShift;
    // A level narrower than a block still has one.
    EXPECT_EQ(map.blocksX(), c.blocksX);
    EXPECT_EQ(map.paletteCount(), 2u);
    EXPECT_EQ(map.uniqueBlockCount(), 0u);
    EXPECT_EQ(map.getValue({(1 << c.bits) - 1, 0, 0}), 0u);
  }
}

TEST_F(BlockMapTest, NewMapFileIsHeaderPaletteAndZeroRecords) {
  BlockMap map = levelZero();
  ASSERT_TRUE(map.write(""));
  const std::string bytes = fileBytes("TankLevel0Map.raw");
  ASSERT_EQ(bytes.size(), 1056u);
  const std::vector<int32_t> head{4, 4, 6, 0, 0, 2, 0, -1};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(word32(bytes, i * 4), head[i]) << i;
  for (size_t i = head.size(); i < bytes.size() / 4; ++i) ASSERT_EQ(word32(bytes, i * 4), 0) << i;

  if (haveTool("od")) {
    // -v: every line, none folded into "*"; the last line is the end address alone.
    std::istringstream od(toolOutput("od -v -A d -t d4 TankLevel0Map.raw"));
    std::vector<int64_t> values;
    std::string line;
    while (std::getline(od, line)) {
      std::istringstream fields(line);
      int64_t address = 0, v = 0;
      fields >> address;
      while (fields >> v) values.push_back(v);
    }
    std::vector<int64_t> expected{4, 4, 6, 0, 0, 2, 0, -1};
    expected.resize(8 + 256, 0);
    EXPECT_EQ(values, expected);
  }
}

TEST_F(BlockMapTest, OnePrivateBlockAndTheWordOfItsCell) {
  BlockMap map = levelZero();
  map.makeUnique({}, {});
  EXPECT_EQ(map.uniqueBlockCount(), 256u);
  map.setValue({5, 0, 7}, 1);
  EXPECT_EQ(map.getValue({5, 0, 7}), 1u);
  EXPECT_EQ(map.getValue({6, 0, 7}), 0u);
  ASSERT_TRUE(map.write(""));
  // write reshares: only the block holding the set cell stays private.
  EXPECT_EQ(map.uniqueBlockCount(), 1u);
  const std::string bytes = fileBytes("TankLevel0Map.raw");
  ASSERT_EQ(bytes.size(), 1568u);
  EXPECT_EQ(word32(bytes, 32), -1);
  EXPECT_EQ(word32(bytes, 92), 32);  // cell 7 * 64 + 5: word 14, bit 5

  BlockMap back = levelZero();
  ASSERT_TRUE(back.read(""));
  EXPECT_TRUE(sameValues(map, back));
  EXPECT_EQ(back.uniqueBlockCount(), 1u);
}

TEST_F(BlockMapTest, TwoBitMapOfRandomValuesReadsBackEqual) {
  BlockMap map("Areas", 0, 1, 5, 8, 8);
  map.makeUnique({}, {});
  std::mt19937 random(131);
  for (int32_t z = 0; z < 256; ++z)
    for (int32_t x = 0; x < 256; ++x) map.setValue({x, 0, z}, random() & 3u);
  // One block of all threes: written as a record of its own, not a palette entry.
  for (int32_t z = 0; z < 32; ++z)
    for (int32_t x = 0; x < 32; ++x) map.setValue({x, 0, z}, 3);
  ASSERT_TRUE(map.write(""));
  BlockMap back("Areas", 0, 1, 5, 8, 8);
  ASSERT_TRUE(back.read(""));
  EXPECT_TRUE(sameValues(map, back));
}

TEST_F(BlockMapTest, RefusedFilesLeaveTheMapAsItWas) {
  {
    BlockMap wide = levelZero(11);
    ASSERT_TRUE(wide.write(""));
  }
  const std::string wideFile = fileBytes("TankLevel0Map.raw");
  BlockMap source = levelZero();
  source.makeUnique({}, {});
  source.setValue({5, 0, 7}, 1);
  ASSERT_TRUE(source.write(""));
  const std::string good = fileBytes("TankLevel0Map.raw");
  std::string badIndex = good;
  badIndex[32] = 2, badIndex[33] = badIndex[34] = badIndex[35] = 0;  // record 0 names palette block 2
  std::string hugePalette = good;
  hugePalette[20] = hugePalette[21] = hugePalette[22] = char(0xff), hugePalette[23] = 0x7f;

  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // none for a file of other dimensions: the caller tells
  };
  const std::string broken = "Block map file TankLevel0Map.raw is broken: ";
  for (const Case& c : {Case{"2048 grid", wideFile, ""},
                        Case{"truncated", good.substr(0, good.size() - 3), broken + "block records cut short"},
                        Case{"private block cut short", good.substr(0, 100), broken + "block cut short"},
                        Case{"palette index 2", badIndex, broken + "palette index out of range"},
                        Case{"palette count past the end", hugePalette, broken + "palette count"},
                        Case{"header only", good.substr(0, 20), broken + "palette count"}}) {
    test::ErrorLog errors;
    files.write("TankLevel0Map.raw", c.bytes);
    BlockMap map = levelZero();
    map.makeUnique({}, {});
    map.setValue({100, 0, 200}, 1);
    EXPECT_FALSE(map.read("")) << c.what;
    EXPECT_EQ(map.getValue({100, 0, 200}), 1u) << c.what;
    EXPECT_EQ(map.getValue({5, 0, 7}), 0u) << c.what;
    EXPECT_EQ(map.uniqueBlockCount(), 256u) << c.what;
    EXPECT_EQ(map.paletteCount(), 2u) << c.what;
    EXPECT_EQ(errors.texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.what;
  }
  BlockMap missing("Missing", 0, 0, 6, 10, 10);
  EXPECT_FALSE(missing.read(""));
}

TEST_F(BlockMapTest, RepeatedFillWordsStayPaletteBlocks) {
  // Palette 0, -1, 0 with every record naming block 2: compacting must not
  // free block 2 while the palette still holds it.
  std::string file;
  auto put = [&file](int32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(char(uint32_t(v) >> (8 * i)));
  };
  for (int32_t v : {4, 4, 6, 0, 0, 3, 0, -1, 0}) put(v);
  for (int i = 0; i < 256; ++i) put(2);
  files.write("TankLevel0Map.raw", file);
  BlockMap map = levelZero();
  ASSERT_TRUE(map.read(""));
  EXPECT_EQ(map.paletteCount(), 3u);
  map.reshare({}, {});
  ASSERT_TRUE(map.write(""));
  EXPECT_EQ(fileBytes("TankLevel0Map.raw"), file);
  EXPECT_EQ(map.getValue({9, 0, 9}), 0u);
}

TEST_F(BlockMapTest, RectanglesWrapRoundTheMapEdge) {
  // 16 x 16 blocks of 64 units.
  struct Case {
    MapPos a, b;
    size_t blocks;
  };
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, 256},          // equal corners: the whole map
                        Case{{0, 0, 0}, {64, 0, 64}, 4},          // 2 x 2
                        Case{{64, 0, 0}, {64, 0, 128}, 16 * 3},   // one column, three rows: whole rows
                        Case{{960, 0, 960}, {0, 0, 0}, 4},        // across the far corner
                        Case{{130, 0, 5}, {70, 0, 70}, 16 * 2}}) {  // x runs from block 2 round to 1
    BlockMap map = levelZero();
    map.makeUnique(c.a, c.b);
    EXPECT_EQ(map.uniqueBlockCount(), c.blocks) << c.a.x << "," << c.a.z << " " << c.b.x << "," << c.b.z;
    map.reshare(c.a, c.b);
    EXPECT_EQ(map.uniqueBlockCount(), 0u);
  }
}

TEST_F(BlockMapTest, ReshareKeepsMixedBlocksAndSharesUniformOnes) {
  BlockMap map = levelZero();
  map.makeUnique({}, {});
  for (int32_t z = 0; z < 64; ++z)
    for (int32_t x = 0; x < 64; ++x) map.setValue({x, 0, z}, 1);  // block 0 all ones
  map.setValue({70, 0, 0}, 1);                                     // block 1 mixed
  map.reshare({}, {});
  EXPECT_EQ(map.uniqueBlockCount(), 1u);
  EXPECT_EQ(map.getValue({63, 0, 63}), 1u);
  EXPECT_EQ(map.getValue({70, 0, 0}), 1u);
  EXPECT_EQ(map.getValue({71, 0, 0}), 0u);
}

TEST_F(BlockMapTest, RaiseValueOnlyRaises) {
  BlockMap map("Values", 0, 3, 4, 6, 6);  // 8 bits a value
  map.makeUnique({}, {});
  struct Step {
    uint32_t raise, expected;
  };
  for (const Step& s : {Step{7, 7}, Step{3, 7}, Step{7, 7}, Step{200, 200}, Step{0, 200}}) {
    map.raiseValue({9, 0, 3}, s.raise);
    EXPECT_EQ(map.getValue({9, 0, 3}), s.expected);
  }
  EXPECT_EQ(map.getValue({10, 0, 3}), 0u);
}

TEST_F(BlockMapTest, StampMaskCentresAndClipsAtTheLevel) {
  const BitMatrix disk = BitMatrix::disk(2.0f);
  struct Case {
    int32_t x, z, cells;
  };
  for (const Case& c : {Case{500, 500, 13}, Case{0, 0, 6}, Case{1023, 1023, 6}, Case{0, 500, 9}}) {
    BlockMap map = levelZero();
    map.makeUnique({}, {});
    BlockMap::stampMask(map, c.x, c.z, 1, disk);
    int count = 0;
    for (int32_t z = 0; z < 1024; ++z)
      for (int32_t x = 0; x < 1024; ++x) count += int(map.getValue({x, 0, z}));
    EXPECT_EQ(count, c.cells) << c.x << "," << c.z;
    EXPECT_EQ(map.getValue({c.x, 0, c.z}), 1u);
  }
}

TEST_F(BlockMapTest, ImagesConvertAndScaleTheValues) {
  BlockMap map = levelZero();
  map.makeUnique({}, {});
  const std::vector<MapPos> blocked{{0, 0, 0}, {5, 0, 7}, {1023, 0, 1023}, {512, 0, 3}};
  for (const MapPos& p : blocked) map.setValue(p, 1);
  ASSERT_TRUE(map.writeImage8(""));
  const std::string image = fileBytes("TankLevel0Map8Bit.raw");
  ASSERT_EQ(image.size(), 1024u * 1024u);
  EXPECT_EQ(uint8_t(image[7 * 1024 + 5]), 255);
  EXPECT_EQ(uint8_t(image[3 * 1024 + 512]), 255);
  size_t full = 0;
  for (char b : image) full += uint8_t(b) == 255 ? 1 : 0;
  EXPECT_EQ(full, blocked.size());
  if (haveTool("convert")) {
    const std::string histogram = toolOutput(
        "convert -size 1024x1024 -depth 8 gray:TankLevel0Map8Bit.raw -format %c histogram:info:- 2>&1");
    EXPECT_NE(histogram.find("4: (255"), std::string::npos) << histogram;
    EXPECT_NE(histogram.find("1048572: (0"), std::string::npos) << histogram;
  }

  BlockMap areas("Areas", 0, 1, 5, 6, 6);
  areas.makeUnique({}, {});
  for (int32_t z = 0; z < 64; ++z)
    for (int32_t x = 0; x < 64; ++x) areas.setValue({x, 0, z}, uint32_t(x + z) & 3u);
  ASSERT_TRUE(areas.writeImage8(""));
  const std::string grey = fileBytes("Areas8Bit.raw");
  ASSERT_EQ(grey.size(), 64u * 64u);
  std::vector<int> seen(256, 0);
  for (char b : grey) ++seen[uint8_t(b)];
  int kinds = 0;
  for (int v = 0; v < 256; ++v) {
    if (!seen[size_t(v)]) continue;
    ++kinds;
    EXPECT_TRUE(v == 0 || v == 85 || v == 170 || v == 255) << v;
  }
  EXPECT_EQ(kinds, 4);
}

}  // namespace
