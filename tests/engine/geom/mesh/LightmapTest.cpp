// Object light sampling, saved lightmaps, the lightmap palette and loading
// lightmaps into objects on a device without palettized textures.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "MeshTestSupport.h"
#include "engine/geom/LevelFolders.h"
#include "engine/geom/ObjectLightSampler.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/ITextures.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom::test {
namespace {

// A width x height sample file; the listed texels get a position, the rest stay empty.
std::string samplesFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& used) {
  SmWriter w;
  w.u32(width).u32(height);
  for (uint32_t i = 0; i < width * height; ++i) {
    const bool set = std::find(used.begin(), used.end(), i) != used.end();
    for (float v : {set ? 1.0f : 0.0f, 2.0f * set, 3.0f * set, 0.0f, 1.0f, 0.0f}) w.f32(v);
  }
  return w.out;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LightmapTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    SmMaterial m;
    m.vertexCount = 200;
    crate = loadTemplate(smFile(10, {{m}, {m}}, {}, true), "Crate", "crate");
    ASSERT_NE(crate, nullptr);
    placement.setRow(3, Vec3(1023.7f, 41.2f, -5.9f), 1.0f);
    geometry = static_cast<StandardMeshGeometry*>(crate->createGeometry());
    geometry->setTransform(&placement);
  }
  void TearDown() override {
    if (geometry) geometry->release();
    if (crate) crate->release();
    MeshTest::TearDown();
  }
  StandardMeshTemplate* crate = nullptr;
  StandardMeshGeometry* geometry = nullptr;
  Mat4 placement;
};

TEST_F(LightmapTest, TracedSamplesAreDilatedAndSavedAsAPalettizedImage) {
  EXPECT_EQ(crate->getLodCount(), 1);
  EXPECT_TRUE(geometry->supportsLightSampling());
  EXPECT_EQ(geometry->createLightSampler(), nullptr);  // no sample file yet

  writeFile("StandardMesh/crate.samples", samplesFile(5, 5, {12}));
  ILightSampler* sampler = geometry->createLightSampler();
  ASSERT_NE(sampler, nullptr);
  LightSampleItem item;
  sampler->getItem(item, 0);
  EXPECT_EQ(item.texelCount, 1);
  LightSample batch[4];
  ASSERT_EQ(sampler->getSamples(0, 4, batch), 1);
  EXPECT_EQ(batch[0].position.y, 2.0f);
  batch[0].intensity = 200.5f / 255.0f;
  EXPECT_TRUE(sampler->putResults());
  EXPECT_EQ(sampler->getSamples(0, 4, batch), 0);
  EXPECT_TRUE(geometry->releaseLightSampler(sampler));

  const std::string name = "ObjectLightmaps/Crate_1023-41--5.tga";
  EXPECT_EQ(geometry->objectLightmapName(), name);
  const std::string file = readBytes(files->path() + "/" + name);
  ASSERT_EQ(file.size(), 18u + 768u + 25u);
  EXPECT_EQ(file[1], 1);  // colour-mapped
  const std::string pixels = file.substr(18 + 768);
  for (uint32_t y = 0; y < 5; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      const bool inner = x >= 1 && x <= 3 && y >= 1 && y <= 3;
      EXPECT_EQ(uint8_t(pixels[y * 5 + x]), inner ? 200 : 0) << x << "," << y;
    }
  }

  if (!tes2::test::haveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  const std::string identified =
      tes2::test::shell("identify -format '%w %h %r' '" + files->path() + "/" + name + "'");
  EXPECT_EQ(identified.rfind("5 5 PseudoClass", 0), 0u) << identified;
}

TEST_F(LightmapTest, IntensitiesBecomeBytesAndBrokenSampleFilesAreRefused) {
  writeFile("StandardMesh/pair.samples", samplesFile(2, 1, {0, 1}));
  ObjectLightSampler* pair = ObjectLightSampler::create("ObjectLightmaps/pair.tga", "StandardMesh/pair.samples");
  ASSERT_NE(pair, nullptr);
  LightSample batch[2];
  ASSERT_EQ(pair->getSamples(0, 2, batch), 2);
  batch[0].intensity = 1.0f;
  batch[1].intensity = 0.5f;
  pair->putResults();
  EXPECT_EQ(pair->result(), (std::vector<uint8_t>{255, 127}));
  batch[0].intensity = 7.0f;  // out of range: clamped
  batch[1].intensity = -1.0f;
  pair->putResults();
  EXPECT_EQ(pair->result(), (std::vector<uint8_t>{255, 0}));
  pair->release();

  SmWriter huge;
  huge.u32(1000).u32(1000).bytes(std::string(48, '\0'));
  writeFile("StandardMesh/huge.samples", huge.out);
  EXPECT_EQ(ObjectLightSampler::create("x.tga", "StandardMesh/huge.samples"), nullptr);
  EXPECT_TRUE(logged("StandardMesh/huge.samples: 1000x1000 samples do not fit the file"));
}

TEST_F(LightmapTest, PaletteFilesAndTheBuiltInRamp) {
  setLevelFolder("Level/");
  auto entry = [&](int i) {
    d3d8::PALETTEENTRY entries[256] = {};
    renderer->getDevice()->GetPaletteEntries(0, entries);
    return std::vector<int>{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, entries[i].peFlags};
  };
  meshRenderer->loadLightmapPalette();
  EXPECT_EQ(entry(10), (std::vector<int>{0, 10, 10, 255}));

  std::string act;
  for (int i = 0; i < 256; ++i) act += {char(i), char(0), char(255 - i)};
  writeFile("Level/ObjectLightmaps/Palette.act", act);
  meshRenderer->loadLightmapPalette();
  EXPECT_EQ(entry(10), (std::vector<int>{10, 0, 245, 255}));

  std::string pal(1048, '\0');
  for (int i = 0; i < 256; ++i) pal[24 + i * 4] = char(i / 2), pal[25 + i * 4] = 7, pal[26 + i * 4] = 9;
  writeFile("Level/ObjectLightmaps/Palette.pal", pal);
  meshRenderer->loadLightmapPalette();
  EXPECT_EQ(entry(10), (std::vector<int>{5, 7, 9, 255}));
  EXPECT_TRUE(meshRenderer->paletteLoaded());
}

TEST_F(LightmapTest, LightmapsLoadOnlyAfterThePaletteAndExpandThroughIt) {
  // A saved 4x4 lightmap for the object, 200 everywhere.
  std::vector<uint32_t> all(16);
  for (uint32_t i = 0; i < 16; ++i) all[i] = i;
  writeFile("StandardMesh/crate.samples", samplesFile(4, 4, all));
  ILightSampler* sampler = geometry->createLightSampler();
  ASSERT_NE(sampler, nullptr);
  LightSample batch[16];
  ASSERT_EQ(sampler->getSamples(0, 16, batch), 16);
  for (LightSample& s : batch) s.intensity = 200.5f / 255.0f;
  sampler->putResults();
  sampler->release();
  geometry->unloadObjectLightmap();
  ASSERT_EQ(geometry->getObjectLightmap(), nullptr);

  meshRenderer->loadLightmaps();
  EXPECT_FALSE(meshRenderer->lightmapsLoaded());
  EXPECT_EQ(geometry->getObjectLightmap(), nullptr);

  meshRenderer->loadLightmapPalette();  // the ramp: entry 200 is (0, 200, 200)
  meshRenderer->loadLightmaps();
  EXPECT_TRUE(meshRenderer->lightmapsLoaded());
  auto* texture = queryAs<ITexture2D>(geometry->getObjectLightmap(), IID_ITexture2D);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getFormat(), TF_RGB_888);
  TextureLock lock;
  ASSERT_TRUE(texture->lock(nullptr, TF_RGB_888, 0, lock, 1));
  const auto* texel = static_cast<const uint8_t*>(lock.data);
  EXPECT_EQ((std::vector<int>{texel[0], texel[1], texel[2]}), (std::vector<int>{200, 200, 0}));  // blue, green, red
  texture->unlock(0);

  meshRenderer->unloadLightmaps();
  EXPECT_EQ(geometry->getObjectLightmap(), nullptr);
  EXPECT_FALSE(meshRenderer->lightmapsLoaded());
}

}  // namespace
}  // namespace orka::tes2::geom::test

namespace orka::tes2::geom::test {
namespace {

// A device with palettized textures keeps lightmaps as they are stored.
class PalettizedLightmapTest : public LightmapTest {
 protected:
  void adjustAdapter() override { control->adapter.textureFormats.push_back(d3d8::D3DFMT_P8); }
};

TEST_F(PalettizedLightmapTest, LightmapsStayPalettized) {
  ASSERT_TRUE(renderer->isTextureFormatSupported(TF_P_8));
  std::vector<uint32_t> all(16);
  for (uint32_t i = 0; i < 16; ++i) all[i] = i;
  writeFile("StandardMesh/crate.samples", samplesFile(4, 4, all));
  ILightSampler* sampler = geometry->createLightSampler();
  ASSERT_NE(sampler, nullptr);
  sampler->release();
  geometry->unloadObjectLightmap();
  meshRenderer->loadLightmapPalette();
  meshRenderer->loadLightmaps();
  auto* texture = queryAs<ITexture2D>(geometry->getObjectLightmap(), IID_ITexture2D);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getFormat(), TF_P_8);
}

}  // namespace
}  // namespace orka::tes2::geom::test
