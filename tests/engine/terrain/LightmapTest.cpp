// Lightmaps: the sampler's items and saved tiles, the merge into lit tile
// textures and run-length shadow bits (read back with ImageMagick and xxd),
// the brightness queries over the reloaded bits, and failing locks.
#include <filesystem>

#include "TerrainFixture.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureManager.h"
#include "engine/terrain/LightSampler.h"
#include "engine/terrain/LightmapMerge.h"
#include "engine/geom/LevelFolders.h"

namespace orka::tes2::test {
namespace {

using namespace geom;

uint16_t flat(int, int) { return 2000; }

// An 8-bit or 24-bit texture written through the project's own Targa writer.
void saveTexture(const std::string& name, uint32_t width, uint32_t height, TextureFormat format,
                 const std::function<void(uint8_t* texel, uint32_t x, uint32_t y)>& fill) {
  auto* t = new MemoryTexture2D();
  ASSERT_TRUE(t->create(width, height, 1, format));
  TextureLock lock;
  ASSERT_TRUE(t->lock(nullptr, format, 0, lock, 0));
  const uint32_t bytes = format == TF_P_8 ? 1 : 3;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) fill(static_cast<uint8_t*>(lock.data) + y * lock.pitch + x * bytes, x, y);
  t->unlock(0);
  EXPECT_TRUE(gTextureManager->saveTexture(name, t));
  t->release();
}

// A texture whose every lock fails.
class LockedTexture final : public RefCounted<ITexture2D> {
 public:
  explicit LockedTexture(TextureFormat format) : m_format(format) {}
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ITexture || iid == IID_ITexture2D ? this : nullptr;
  }
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return 0; }
  int32_t getPriority() override { return 0; }
  void setPriority(int32_t) override {}
  uint32_t getLevelCount() override { return 1; }
  int32_t updateLevelOfDetail() override { return 0; }
  bool lock(const TextureRect*, TextureFormat, uint32_t, TextureLock&, uint32_t) override {
    ++locks;
    return false;
  }
  bool unlock(uint32_t) override { return false; }
  uint32_t getWidth() override { return 1024; }
  uint32_t getHeight() override { return 4; }
  uint32_t getBitsPerPixel() override { return 24; }
  int locks = 0;

 private:
  TextureFormat m_format;
};

ITexture* lockedTexture(uint32_t, uint32_t, TextureFormat format) { return new LockedTexture(format); }

class Lightmaps : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    writeTestLevel(flat);
    ASSERT_NE(makeTemplate(), nullptr);
    terrain = createTerrain();
    ASSERT_NE(terrain, nullptr);
  }
  void TearDown() override {
    setMergeTextureFactory(nullptr);
    TerrainTest::TearDown();
  }
  // The merge inputs of tile ks00x00: a grey palette, a 512 x 2 lightmap
  // (row 0 lit, row 1 alternating 4 texels of 64 and 4 of 255) and a
  // 1024 x 4 colour texture of (red 200, green 100, blue 50).
  void writeMergeInputs(const std::string& folder = "") {
    files->mkdir("Textures");
    files->mkdir(folder + "Merged");
    std::string act;
    for (int i = 0; i < 256; ++i) act += std::string(3, char(i));
    files->write("Textures/TerrainPalette.act", act);
    saveTexture(folder + "ks00x00_lgt.tga", 512, 2, TF_P_8,
                [](uint8_t* t, uint32_t x, uint32_t y) { *t = y == 0 || (x / 4) % 2 == 1 ? 255 : 64; });
    saveTexture(folder + "ks00x00.tga", 1024, 4, TF_RGB_888, [](uint8_t* t, uint32_t, uint32_t) {
      t[0] = 50, t[1] = 100, t[2] = 200;
    });
  }
  // Texel (x, y) counted from the top: the files keep their origin at the bottom left.
  std::string pixel(const std::string& file, int x, int y) {
    const std::string text = shell("cd '" + files->path() + "' && convert " + file + " -auto-orient txt:- 2>&1");
    const std::string key = "\n" + std::to_string(x) + "," + std::to_string(y) + ": (";
    size_t at = text.find(key);
    if (at == std::string::npos) return "missing";
    at += key.size();
    return text.substr(at, text.find(')', at) - at);
  }
  std::string hex(const std::string& file) {
    std::string out = shell("cd '" + files->path() + "' && xxd -p " + file);
    std::erase(out, '\n');
    return out;
  }
  PatchTerrainGeometry* terrain = nullptr;
};

TEST_F(Lightmaps, SamplerItemsComeColumnByColumnAndSaveTheirTiles) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  terrainTemplate->shadowPrecision = 4.0f;
  ILightSampler* all = terrain->createLightSampler();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->getItemCount(), 64);
  LightSampleItem item;
  all->getItem(item, 1);
  EXPECT_EQ(item.texelCount, 1024 * 1024);  // 256 units at 4 texels a unit
  EXPECT_EQ(item.boxMin, Vec3(1024, 0, 1280));  // column 4, row 5: the second of the first column
  EXPECT_TRUE(terrain->releaseLightSampler(all));
  EXPECT_FALSE(terrain->releaseLightSampler(nullptr));

  files->write("lmList.dat", std::string("\x03\x05\x00\x00", 4));
  terrainTemplate->shadowPrecision = 0.125f;  // 32 x 32 texels
  auto* sampler = static_cast<LightSampler*>(terrain->createLightSampler());
  ASSERT_EQ(sampler->getItemCount(), 2);
  EXPECT_EQ(sampler->items()[0].textureX, 0);
  EXPECT_EQ(sampler->items()[1].textureX, 3);
  EXPECT_EQ(sampler->items()[1].textureY, 5);
  EXPECT_EQ(sampler->items()[0].width, 32u);
  terrainTemplate->shadowPrecision = 3.0f;  // 768 taken down to 512
  EXPECT_EQ(floorPowerOfTwo(3.0f * 256), 512u);

  LightSample batch[100];
  int samples = 0;
  while (samples < 32 * 32) {
    const int n = sampler->getSamples(1, 100, batch);
    ASSERT_GT(n, 0);
    samples += n;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(batch[i].position.y, 2000 * 0.6f / 256, 1e-3f);
      batch[i].intensity = 0.5f;
    }
    sampler->putResults();
  }
  EXPECT_EQ(samples, 32 * 32);
  EXPECT_TRUE(sampler->items()[1].done);
  sampler->release();
  EXPECT_EQ(pixel("ks03x05_lgt.tga", 31, 31), "127,127,127");
  EXPECT_NE(shell("cd '" + files->path() + "' && identify ks03x05_lgt.tga").find("32x32"), std::string::npos);
}

TEST_F(Lightmaps, MergeLightsTheTileAndWritesRunLengthShadowBits) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  writeMergeInputs();
  int rc = -1;
  run("GeometryTemplate.mergeLightmaps 1 0.5", &rc);
  EXPECT_EQ(rc, 0);
  // min(255, P x c): lit texels keep their colour, those under 64 take 64/255 of it.
  EXPECT_EQ(pixel("Merged/ks00x00.tga", 0, 0), "200,100,50");
  EXPECT_EQ(pixel("Merged/ks00x00.tga", 1023, 1), "200,100,50");
  EXPECT_EQ(pixel("Merged/ks00x00.tga", 0, 2), "50,25,12");
  EXPECT_EQ(pixel("Merged/ks00x00.tga", 7, 3), "50,25,12");
  EXPECT_EQ(pixel("Merged/ks00x00.tga", 8, 3), "200,100,50");

  const std::string lsb = hex("LightmapShadowBits.lsb");
  // width 1024, height 4, extra runs 0, 0, 127, 127; rows 0 and 1 one lit run
  // of 1024 (word 0x0400); row 2 starts with 8 shadowed (0x2008) and 8 lit.
  const std::string head = "00040000" "04000000" "00000000" "00000000" "7f000000" "7f000000" "0004" "0004" "0820" "0800";
  EXPECT_EQ(lsb.substr(0, head.size()), head);
  // One record of 24 + 2 x (4 + 256) bytes, then 63 tiles without bits (4 bytes each).
  EXPECT_EQ(lsb.size() / 2, size_t(24 + 2 * 2 + 2 * 2 * 128 + 63 * 4));
  EXPECT_EQ(lsb.substr(lsb.size() - 8), "00000000");

  // A scale of 2 doubles the colours up to 255.
  run("GeometryTemplate.mergeLightmaps 2 0.5");
  EXPECT_EQ(pixel("Merged/ks00x00.tga", 0, 0), "255,200,100");
}

TEST_F(Lightmaps, TheWorkingFolderPrefixesTheMergesFiles) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  files->mkdir("work");
  writeMergeInputs("work/");
  setWorkingFolder("work/");
  run("GeometryTemplate.mergeLightmaps 1 0.5");
  EXPECT_EQ(pixel("work/Merged/ks00x00.tga", 0, 2), "50,25,12");
  EXPECT_EQ(hex("work/LightmapShadowBits.lsb").substr(0, 8), "00040000");
  EXPECT_FALSE(std::filesystem::exists(files->path() + "/LightmapShadowBits.lsb"));
}

TEST_F(Lightmaps, BrightnessComesFromTheReloadedBitsAndTheBlock) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  writeMergeInputs();
  run("GeometryTemplate.mergeLightmaps 1 0.5");
  terrain = createTerrain();
  ASSERT_NE(terrain, nullptr);
  const ShadowBits& bits = terrain->tile(4, 4).shadow;
  ASSERT_EQ(bits.width(), 1024u);
  EXPECT_EQ(bits.extraRuns(2), 127u);
  const float ground = terrain->getHeight(1100, 1100);
  auto at = [&](float u, float v, float above) {
    return terrain->getLightmapIntensity(Vec3(1024 + 256 * u, ground + above, 1024 + 256 * v));
  };
  // Row 2 (v 0.5 .. 0.75), column 2: shadowed, the block's grey 128.
  EXPECT_NEAR(at(2.5f / 1024, 0.6f, 1), 128.0f, 0.01f);
  EXPECT_NEAR(at(2.5f / 1024, 0.6f, 15), 128.0f, 0.01f);
  struct Case {
    float u, v, above;
  };
  for (Case c : {Case{10.5f / 1024, 0.6f, 1}, {2.5f / 1024, 0.2f, 1}, {2.5f / 1024, 0.6f, 15.5f}}) {
    EXPECT_EQ(at(c.u, c.v, c.above), 255.0f) << c.u << " " << c.v << " " << c.above;
  }
  EXPECT_EQ(terrain->getLightmapIntensity(Vec3(100, ground, 100)), 255.0f);  // a tile without texture
  EXPECT_EQ(terrain->getLightmapIntensity(Vec3(-1, ground, 1100)), 255.0f);
}

TEST_F(Lightmaps, FailingLocksEndTheQueryAndTheMergeWithTheirMessages) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  writeMergeInputs();
  run("GeometryTemplate.mergeLightmaps 1 0.5");
  const std::string before = fileBytes("LightmapShadowBits.lsb");
  terrain = createTerrain();
  ASSERT_NE(terrain, nullptr);

  TerrainTile& tile = terrain->tile(4, 4);
  ITexture* kept = tile.texture;
  auto* locked = new LockedTexture(TF_S3TC1);
  tile.texture = locked;
  const float ground = terrain->getHeight(1100, 1100);
  EXPECT_EQ(terrain->getLightmapIntensity(Vec3(1024.5f, ground, 1024 + 256 * 0.6f)), 255.0f);
  EXPECT_EQ(locked->locks, c_lockAttempts);
  EXPECT_EQ(countLogPrefix("Failed to lock texture!!!"), 1);
  tile.texture = kept;
  locked->release();

  setMergeTextureFactory(lockedTexture);
  run("GeometryTemplate.mergeLightmaps 1 0.5");
  EXPECT_EQ(countLogPrefix("mergeLightmaps: could not read ks00x00_lgt.tga"), 1);
  // The tile kept the bits it had.
  EXPECT_EQ(fileBytes("LightmapShadowBits.lsb"), before);
}

TEST(ShadowBitsRecord, LongRunsSplitAndBadRecordsLeaveTheTileWithoutBits) {
  ShadowBits bits;
  bits.begin(10000, 1);
  for (int i = 0; i < 10000; ++i) bits.append(0, true);
  ASSERT_EQ(bits.rowRuns(0).size(), 2u);
  EXPECT_EQ(bits.rowRuns(0)[0], 0x2000 | 8191);
  EXPECT_EQ(bits.rowRuns(0)[1], 0x2000 | (10000 - 8191));
  EXPECT_TRUE(bits.isShadowed(9999, 0));
  EXPECT_FALSE(bits.isShadowed(10000, 0));

  startLogCapture();
  auto* stream = new io::MemoryStream();
  std::string bytes;
  put32(bytes, 4), put32(bytes, 1), put32(bytes, 0), put16(bytes, 3);  // runs of 3 in a row of 4
  put32(bytes, 0);                                                      // the next tile: no bits
  put32(bytes, 8), put32(bytes, 2);                                     // cut short
  stream->write(bytes.data(), uint32_t(bytes.size()));
  stream->seek(0, 0);
  io::IBasicStream* in = static_cast<io::IMemoryStream*>(stream);
  EXPECT_TRUE(bits.read(in));
  EXPECT_TRUE(bits.empty());
  EXPECT_EQ(countLogPrefix("Shadow bits: the runs of a tile do not add up"), 1);
  EXPECT_TRUE(bits.read(in));
  EXPECT_TRUE(bits.empty());
  EXPECT_FALSE(bits.read(in));
  EXPECT_TRUE(bits.empty());
  stream->release();
  stopLogCapture();
}

}  // namespace
}  // namespace orka::tes2::test
