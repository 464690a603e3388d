#include "engine/geom/HeightMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"
#include "tests/engine/geom/RecordBytes.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;
using orka::tes2::geom::test::ErrorLog;

namespace {

// A brush of any size: weights row by row.
class Brush final : public IHeightMap {
 public:
  Brush(int32_t width, int32_t height, uint16_t weight)
      : m_width(width), m_height(height), m_weights(static_cast<size_t>(width * height), weight) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return this; }
  void clear() override {}
  bool intersectRay(const Vec3&, const Vec3&, const Vec3&, Vec3&) override { return false; }
  int32_t getWidth() override { return m_width; }
  int32_t getHeight() override { return m_height; }
  int32_t getLog2Size() override { return 0; }
  int32_t getSample(int32_t x, int32_t z) override { return m_weights[z * m_width + x]; }
  const uint16_t* getSamples() override { return m_weights.data(); }

 private:
  int32_t m_width;
  int32_t m_height;
  std::vector<uint16_t> m_weights;
};

struct MapRef {
  HeightMap* map = new HeightMap();
  ~MapRef() { map->release(); }
  HeightMap* operator->() const { return map; }
};

class HeightMapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.ok());
    m_fileSystem = new io::Win32FileSystem();
    m_manager = new io::FileManager();
    m_manager->setFileSystem(m_fileSystem);
    m_previous = io::g_fileManager;
    io::g_fileManager = m_manager;
  }
  void TearDown() override {
    io::g_fileManager = m_previous;
    m_manager->release();
    m_fileSystem->release();
    orka::platform::clearPathCache();
  }
  std::string at(const std::string& name) const { return m_dir.at(name); }
  void writeFile(const std::string& name, const std::string& data) const { m_dir.write(name, data); }
  std::string readFile(const std::string& name) const { return orka::test::readWholeFile(at(name)); }

  orka::test::TempDir m_dir{"orka-heightmap"};
  io::Win32FileSystem* m_fileSystem = nullptr;
  io::FileManager* m_manager = nullptr;
  io::IFileManager* m_previous = nullptr;
};

TEST_F(HeightMapFiles, FileSizeDecidesSideAndDepth) {
  struct Case {
    std::string bytes;
    int32_t side;
    int32_t sample00;
  };
  const Case cases[] = {
      {std::string("\x34\x12", 2), 1, 0x1234},                  // 2 bytes: 1 x 1, 16-bit
      {std::string(16, '\x02'), 4, 0x0200},                     // 16 bytes: 4 x 4, 8-bit
      {std::string("\x01\x80") + std::string(30, '\0'), 4, 0x8001},  // 32 bytes: 4 x 4, 16-bit
  };
  for (const Case& c : cases) {
    writeFile("m.raw", c.bytes);
    MapRef map;
    ASSERT_TRUE(map->load(at("m"))) << c.bytes.size();
    EXPECT_EQ(map->getWidth(), c.side);
    EXPECT_EQ(map->getHeight(), c.side);
    EXPECT_EQ(map->getSample(0, 0), c.sample00);
  }
}

TEST_F(HeightMapFiles, RefusesMissingAndBadSizes) {
  ErrorLog log;
  MapRef map;
  EXPECT_FALSE(map->load(at("none")));
  EXPECT_TRUE(log.contains("HeightMap::load, " + at("none.raw") + " does not exist"));
  EXPECT_EQ(map->getWidth(), 0);

  writeFile("big.raw", std::string(4096u * 4096u, '\x7f'));
  EXPECT_FALSE(map->load(at("big")));
  EXPECT_TRUE(log.contains("HeightMap::load, is not a valid heightmap"));
  EXPECT_EQ(map->getWidth(), 0);
  EXPECT_EQ(map->getSample(3, 3), 0);
}

TEST_F(HeightMapFiles, DetailFileOfAnotherSideIsIgnored) {
  writeFile("d.raw", std::string(16, '\x05'));
  writeFile("d_d.raw", std::string(4, '\x09'));  // 2 x 2: does not fit a 4 x 4 map
  MapRef map;
  ASSERT_TRUE(map->load(at("d")));
  EXPECT_EQ(map->getWidth(), 4);
  EXPECT_EQ(map->getSample(1, 1), 0x0500);

  writeFile("d_d.raw", std::string(16, '\x09'));
  ASSERT_TRUE(map->load(at("d")));
  EXPECT_EQ(map->getSample(1, 1), 0x0509);
}

TEST_F(HeightMapFiles, GradientRoundTripsThroughBothSaveForms) {
  if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert not installed";
  std::string command = "convert -size 1024x1024 -depth 16 -endian LSB gradient: gray:" +
                        at("h.raw") + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  MapRef map;
  ASSERT_TRUE(map->load(at("h")));
  ASSERT_EQ(map->getWidth(), 1024);
  EXPECT_EQ(map->getLog2Size(), 10);
  EXPECT_EQ(map->getSample(-1, 0), map->getSample(1023, 0));
  EXPECT_EQ(map->getSample(5, -1), map->getSample(5, 1023));
  EXPECT_NE(map->getSample(0, 0), map->getSample(0, 1023));  // a real gradient, not flat

  ASSERT_TRUE(map->save(at("h16"), false, false));
  EXPECT_EQ(readFile("h16.raw"), readFile("h.raw"));

  ASSERT_TRUE(map->save(at("h8"), true, true));
  EXPECT_EQ(readFile("h8.raw").size(), 1024u * 1024u);
  MapRef back;
  ASSERT_TRUE(back->load(at("h8")));
  std::vector<uint16_t> original(map->getSamples(), map->getSamples() + 1024 * 1024);
  std::vector<uint16_t> reloaded(back->getSamples(), back->getSamples() + 1024 * 1024);
  EXPECT_EQ(original, reloaded);
}

TEST(HeightMap, BrushesClampAndBlend) {
  MapRef map;
  map->resize(8);
  Brush one(1, 1, 1000);
  Brush full(1, 1, 65535);
  auto apply = [&](uint16_t start, auto edit) {
    map->setSample(2, 2, start);
    edit();
    return map->getSample(2, 2);
  };
  EXPECT_EQ(apply(65000, [&] { map->addBrush(2, 2, &one); }), 65535);
  EXPECT_EQ(apply(500, [&] { map->subtractBrush(2, 2, &one); }), 0);
  EXPECT_EQ(apply(0, [&] { map->blendBrush(2, 2, &full, 1000.0f); }), 999);
  EXPECT_EQ(apply(2000, [&] { map->blendBrush(2, 2, &full, 1000.0f); }), 1000);
  EXPECT_EQ(apply(100, [&] { map->addBrushScaled(2.7f, 2.2f, &one, 0.5f); }), 600);
  // A scale above 1 caps the weight at 65535 rather than wrapping it to 16 bits.
  EXPECT_EQ(apply(0, [&] { map->addBrushScaled(2, 2, &full, 2.0f); }), 65535);
  EXPECT_EQ(apply(65535, [&] { map->subtractBrushScaled(2, 2, &full, 2.0f); }), 0);
}

TEST(HeightMap, BrushWrapsWithinItsRows) {
  MapRef map;
  map->resize(8);
  Brush brush(3, 3, 7);
  map->addBrush(7.0f, 2.0f, &brush);  // x = side - 1
  for (int32_t z = 0; z < 8; ++z)
    for (int32_t x = 0; x < 8; ++x) {
      bool written = (x == 7 || x == 0 || x == 1) && z >= 2 && z <= 4;
      EXPECT_EQ(map->getSample(x, z), written ? 7 : 0) << x << "," << z;
    }
  // A rectangle wider and taller than the map stays within it.
  map->fillRect(6.0f, 6.0f, 1e9f, 1e9f, 300.0f);
  for (int32_t z = 0; z < 8; ++z)
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(map->getSample(x, z), 300);
}

TEST(HeightMap, SmoothReadsNeighboursFromTheUneditedMap) {
  MapRef map;
  map->resize(4);
  map->setSample(1, 1, 900);
  Brush brush(2, 1, 65535);  // cells (1,1) and (2,1)
  map->smoothBrush(1.0f, 1.0f, &brush, 1.0f);
  // (1,1): average 100 of the copy; (2,1) also sees the original 900 beside it.
  EXPECT_EQ(map->getSample(1, 1), 100);
  EXPECT_EQ(map->getSample(2, 1), 99);
}

TEST(HeightMap, EmptyMapAnswersZeroAndMisses) {
  MapRef map;
  map->resize(4);
  map->clear();
  Vec3 hit;
  Brush brush(2, 2, 100);
  map->addBrush(0, 0, &brush);
  map->fillRect(0, 0, 2, 2, 9);
  EXPECT_EQ(map->getSample(1, 1), 0);
  EXPECT_EQ(map->getSamples(), nullptr);
  EXPECT_FALSE(map->intersectRay({1, 10, 1}, {1, -10, 1}, {0, -20, 0}, hit));
}

TEST(HeightMap, RayMeetsTheSurfaceFromAbove) {
  MapRef map;
  map->resize(16);
  map->fillRect(0, 0, 16, 16, 100);
  Vec3 hit;
  // Straight down: only the cell under the start.
  ASSERT_TRUE(map->intersectRay({3.5f, 500, 4.25f}, {3.5f, 0, 4.25f}, {0, -500, 0}, hit));
  EXPECT_NEAR(hit.y, 100.0f, 1e-3f);
  EXPECT_NEAR(hit.x, 3.5f, 1e-5f);
  // Upward through the surface: no hit.
  EXPECT_FALSE(map->intersectRay({3.5f, 0, 4.25f}, {3.5f, 500, 4.25f}, {0, 500, 0}, hit));
  // Sloping down across the map, x-major and z-major alike.
  for (const Vec3& end : {Vec3(14.0f, 0.0f, 5.0f), Vec3(5.0f, 0.0f, 14.0f), Vec3(14.0f, 0.0f, 14.0f)}) {
    Vec3 start(1.2f, 300.0f, 1.7f);
    ASSERT_TRUE(map->intersectRay(start, end, end - start, hit));
    EXPECT_NEAR(hit.y, 100.0f, 1e-2f);
  }
  // Level above every sample: walks out of the map without a hit.
  EXPECT_FALSE(map->intersectRay({1, 150, 1}, {14, 150, 2}, {13, 0, 1}, hit));
  // A bump in the way of a level ray.
  map->setSample(9, 1, 200);
  ASSERT_TRUE(map->intersectRay({1.5f, 150, 1.2f}, {14.5f, 150, 1.2f}, {13, 0, 0}, hit));
  EXPECT_GT(hit.x, 8.0f);
  EXPECT_LT(hit.x, 10.0f);
}

}  // namespace

namespace {

TEST(HeightMap, CellsSplitLikeAChessboard) {
  MapRef map;
  map->resize(4);
  map->setSample(1, 0, 100);
  struct Case {
    float x, z, y;
  };
  // Cell (0, 0) is even: its diagonal runs (0,0)-(1,1); cell (1, 0) is odd:
  // (2,0)-(1,1). Only sample (1, 0) is raised.
  const Case cases[] = {{0.75f, 0.25f, 50.0f}, {0.25f, 0.75f, 0.0f}, {1.25f, 0.25f, 50.0f},
                        {1.75f, 0.75f, 0.0f}};
  for (const Case& c : cases) {
    Vec3 hit;
    ASSERT_TRUE(map->intersectRay({c.x, 500, c.z}, {c.x, -1, c.z}, {0, -501, 0}, hit)) << c.x;
    EXPECT_NEAR(hit.y, c.y, 1e-3f) << c.x << "," << c.z;
  }
}

}  // namespace
