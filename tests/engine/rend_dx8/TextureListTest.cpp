// The device texture list: the format map under device caps and settings,
// creation rules, removal and the converting locks of device textures.
#include <cstring>

#include "RendererFixture.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend_dx8/DeviceTextureList.h"
#include "engine/rend_dx8/DeviceTextures.h"

namespace orka::tes2::test {

using namespace orka::d3d8;

namespace {

class TextureListTest : public RendererTest {
 protected:
  void bringUp(std::vector<D3DFORMAT> formats, bool force16 = false, bool compressed = true) {
    control->adapter.textureFormats = std::move(formats);
    renderer->setForce16BitTextures(force16);
    renderer->setCompressedTexturesEnabled(compressed);
    ASSERT_TRUE(start());
    list = std::make_unique<DeviceTextureList>(*renderer);
  }
  void TearDown() override {
    list.reset();
    RendererTest::TearDown();
  }
  std::unique_ptr<DeviceTextureList> list;
};

const std::vector<D3DFORMAT> c_all = {D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                      D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8,
                                      D3DFMT_L8,       D3DFMT_DXT1,     D3DFMT_DXT3,     D3DFMT_DXT5};

std::vector<D3DFORMAT> without(std::vector<D3DFORMAT> list, std::initializer_list<D3DFORMAT> gone) {
  for (D3DFORMAT g : gone) std::erase(list, g);
  return list;
}

}  // namespace

TEST(TextureFormatTest, BitsNamesAndUnknownFormats) {
  EXPECT_EQ(textureFormatBits(TF_RGB_888), 24u);
  EXPECT_EQ(textureFormatBits(TF_S3TC1), 4u);
  EXPECT_EQ(textureFormatBits(TF_DEPTH_16), 16u);
  EXPECT_STREQ(textureFormatName(TF_S3TC5), "TF_S3TC5");
  EXPECT_STREQ(textureFormatDisplayName(TF_L_8), "Lum 8");
  startLogCapture();
  for (int32_t f : {0, 11, 20, -1}) EXPECT_EQ(textureFormatBits(f), 0u) << f;
  EXPECT_EQ(countLog("Unknown format: Unknown format"), 4);
  stopLogCapture();
  // Block formats count each dimension as at least four pixels.
  EXPECT_EQ(textureLevelBytes(TF_S3TC1, 2, 2, 0), 8u);
  EXPECT_EQ(textureLevelBytes(TF_RGB_888, 8, 2, 3), 3u);
}

TEST_F(TextureListTest, FormatMapFollowsCapsAndSettings) {
  struct Case {
    const char* what;
    std::vector<D3DFORMAT> formats;
    bool force16, compressed;
    TextureFormat tf;
    uint32_t expected;
  };
  const Case cases[] = {
      {"no DXT1, R8G8B8 there", without(c_all, {D3DFMT_DXT1}), false, true, TF_S3TC1, D3DFMT_R8G8B8},
      {"no DXT1, no R8G8B8", without(c_all, {D3DFMT_DXT1, D3DFMT_R8G8B8}), false, true, TF_S3TC1, D3DFMT_A8R8G8B8},
      {"no DXT1, no 24 or 32 bits", without(c_all, {D3DFMT_DXT1, D3DFMT_R8G8B8, D3DFMT_A8R8G8B8}), false, true,
       TF_S3TC1, D3DFMT_R5G6B5},
      {"DXT1 there", c_all, false, true, TF_S3TC1, D3DFMT_DXT1},
      {"force 16: ARGB", c_all, true, true, TF_ARGB_8888, D3DFMT_A4R4G4B4},
      {"force 16: ARGB without 4444", without(c_all, {D3DFMT_A4R4G4B4}), true, true, TF_ARGB_8888, D3DFMT_A1R5G5B5},
      {"force 16: RGB", c_all, true, true, TF_RGB_888, D3DFMT_R5G6B5},
      {"compressed off: DXT3", c_all, false, false, TF_S3TC3, D3DFMT_A8R8G8B8},
      {"compressed off, force 16: DXT5", c_all, true, false, TF_S3TC5, D3DFMT_A4R4G4B4},
      {"no L8", without(c_all, {D3DFMT_L8}), false, true, TF_L_8, D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bringUp(c.formats, c.force16, c.compressed);
    EXPECT_EQ(list->getMappedFormat(c.tf), c.expected);
    list.reset();
    renderer->shutdown();
  }
}

TEST_F(TextureListTest, CreationRulesAndAccounting) {
  bringUp(c_all);
  EXPECT_EQ(list->createTexture(300, 256, 1, TF_ARGB_8888, 0, "", nullptr), nullptr);
  EXPECT_EQ(list->createTexture(256, 8192, 1, TF_ARGB_8888, 0, "", nullptr), nullptr);
  ITexture* target = list->createTexture(300, 256, 1, TF_ARGB_8888, TURenderTarget, "", nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(list->getTextureCount(), 1);
  EXPECT_EQ(list->getTextureBytes(), 300 * 256 * 4);
  EXPECT_EQ(list->createVolumeTexture(1024, 4, 4, 1, TF_ARGB_8888, 0, ""), nullptr);
  // A full chain asked with 0 levels takes the device's count.
  ITexture* chain = list->createTexture(64, 16, 0, TF_ARGB_8888, TUCreateNow, "", nullptr);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(queryAs<ITexture2D>(chain, IID_ITexture2D)->getLevelCount(), 7u);
  chain->release();
  target->release();
  EXPECT_EQ(list->getTextureCount(), 0);
  EXPECT_EQ(list->getTextureBytes(), 0);
  // Counting stops once the depth is gone.
  EXPECT_EQ(DeviceTextureList::volumeLevelCount(8, 4, 2), 2u);
  EXPECT_EQ(DeviceTextureList::volumeLevelCount(4, 4, 4), 3u);
  EXPECT_EQ(DeviceTextureList::volumeLevelCount(0, 4, 2), 0u);
}

TEST_F(TextureListTest, RemovingACubeTwiceLogsAndKeepsTheCount) {
  bringUp(c_all);
  ITexture* cube = list->createCubeTexture(16, 1, TF_ARGB_8888, 0, "");
  ASSERT_NE(cube, nullptr);
  ITexture* other = list->createCubeTexture(16, 1, TF_ARGB_8888, 0, "");
  EXPECT_EQ(list->getTextureCount(), 2);
  auto* deviceCube = static_cast<DeviceCubeTexture*>(queryAs<ICubeTexture>(cube, IID_ICubeTexture));
  // The cube's resource view: nameless, and unloaded until it has a device cube.
  auto* resource = static_cast<io::IResource*>(cube->queryInterface(IID_ITextureCacheEntry));
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->getName(), "");
  EXPECT_TRUE(resource->isUnloaded());
  ITexture2D* face = deviceCube->getFace(0);
  EXPECT_FALSE(resource->isUnloaded());
  auto* faceResource = static_cast<io::IResource*>(face->queryInterface(IID_ITextureCacheEntry));
  EXPECT_FALSE(faceResource->isUnloaded());
  EXPECT_TRUE(resource->unload());
  EXPECT_TRUE(faceResource->isUnloaded());  // a face reports its cube
  EXPECT_EQ(faceResource->beginLoad(), nullptr);
  list->removeCubeTexture(deviceCube);
  EXPECT_EQ(list->getTextureCount(), 1);
  capturedLog().clear();
  cube->release();  // its own removal is the second one
  EXPECT_EQ(countLog("Texture not found in list"), 1);
  EXPECT_EQ(list->getTextureCount(), 1);
  other->release();
}

TEST_F(TextureListTest, MultisampleMappingReportsRefusedModes) {
  bringUp(c_all);
  capturedLog().clear();
  EXPECT_EQ(DeviceTextureList::toDeviceMultiSample(2 | 32), 6u);
  EXPECT_EQ(DeviceTextureList::toDeviceMultiSample(4 | 128), 0u);
  EXPECT_EQ(countLog("MSM2SamplesMultiSampleLinearQuinCunx Not supported"), 1);
  EXPECT_EQ(countLog("MSM4SamplesSuperSampleLinear Not supported"), 1);
  EXPECT_EQ(list->fromDeviceMultiSample(9), 512);
  EXPECT_EQ(list->fromDeviceMultiSample(4), 32);
}

TEST_F(TextureListTest, ConvertingLocksNestAndWriteBackOnce) {
  bringUp(without(c_all, {D3DFMT_R8G8B8}));
  ITexture* t = list->createTexture(4, 4, 1, TF_RGB_888, 0, "", nullptr);
  auto* tex = queryAs<ITexture2D>(t, IID_ITexture2D);
  TextureLock outer, inner;
  ASSERT_TRUE(tex->lock(nullptr, TF_RGB_888, 0, outer, 0));
  EXPECT_EQ(outer.pitch, 12);
  ASSERT_TRUE(tex->lock(nullptr, TF_RGB_888, 0, inner, 0));
  EXPECT_EQ(inner.data, outer.data);
  static_cast<uint8_t*>(outer.data)[0] = 0x11;  // blue
  static_cast<uint8_t*>(outer.data)[2] = 0x33;  // red
  EXPECT_TRUE(tex->unlock(0));                  // inner: nothing converted yet
  auto* device = static_cast<DeviceTexture2D*>(tex);
  TextureLock raw;
  ASSERT_TRUE(tex->unlock(0));
  ASSERT_TRUE(device->lockDevice(0, nullptr, raw, 1));
  uint32_t pixel;
  std::memcpy(&pixel, raw.data, 4);
  EXPECT_EQ(pixel, 0xFF330011u);
  device->unlockDevice(0);
  // 32-bit pixels do not convert into 565: the lock fails and nothing stays locked.
  ITexture* x = list->createTexture(4, 4, 1, TF_RGB_565, 0, "", nullptr);
  auto* x2 = queryAs<ITexture2D>(x, IID_ITexture2D);
  EXPECT_FALSE(x2->lock(nullptr, TF_ARGB_8888, 0, outer, 0));
  EXPECT_TRUE(x2->lock(nullptr, TF_RGB_565, 0, outer, 0));
  EXPECT_TRUE(x2->unlock(0));
  x->release();
  t->release();
}

TEST_F(TextureListTest, SmallDxt1LevelLocksThroughAFourByFourBuffer) {
  bringUp(without(c_all, {D3DFMT_DXT1}));
  ITexture* t = list->createTexture(2, 2, 1, TF_S3TC1, 0, "", nullptr);
  auto* tex = queryAs<ITexture2D>(t, IID_ITexture2D);
  EXPECT_EQ(static_cast<DeviceTexture2D*>(tex)->getDeviceFormat(), uint32_t(D3DFMT_R8G8B8));
  TextureLock lock;
  ASSERT_TRUE(tex->lock(nullptr, TF_S3TC1, 0, lock, 0));
  EXPECT_EQ(lock.pitch, 2);  // four pixels of four bits
  // One block: both end colours pure red (0xF800), every texel index 0.
  const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  std::memcpy(lock.data, block, 8);
  ASSERT_TRUE(tex->unlock(0));
  TextureLock raw;
  ASSERT_TRUE(static_cast<DeviceTexture2D*>(tex)->lockDevice(0, nullptr, raw, 1));
  for (int y = 0; y < 2; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(raw.data) + y * raw.pitch;
    for (int x = 0; x < 2; ++x) EXPECT_EQ(row[x * 3 + 2], 255) << x << "," << y;
  }
  static_cast<DeviceTexture2D*>(tex)->unlockDevice(0);
  t->release();
}

TEST_F(TextureListTest, LevelOfDetailKeepsFiveLevelsAndWaitsThirtyFrames) {
  bringUp(c_all);
  ITexture* t = list->createTexture(256, 256, 0, TF_ARGB_8888, TUCreateNow, "", nullptr);
  auto* tex = queryAs<ITexture2D>(t, IID_ITexture2D);
  ASSERT_EQ(tex->getLevelCount(), 9u);
  renderer->setCurrentLodFactor(1.0f);  // wants level 8: only one level would be left
  EXPECT_EQ(tex->updateLevelOfDetail(), -1);
  renderer->setCurrentLodFactor(0.5f);  // wants level 4: five levels left
  EXPECT_EQ(tex->updateLevelOfDetail(), -1);  // still inside the 30 frames
  for (int i = 0; i < 30; ++i) {
    renderer->beginScene();
    renderer->endScene();
  }
  EXPECT_EQ(tex->updateLevelOfDetail(), 4);
  renderer->setCurrentLodFactor(-1.0f);
  EXPECT_EQ(tex->updateLevelOfDetail(), 0);
  EXPECT_EQ(tex->updateLevelOfDetail(), -1);
  t->release();
}

// Each bind through the state cache reads the renderer's lod hint; the level
// the texture decides on becomes its device texture's first level.
TEST_F(TextureListTest, BindingATextureAppliesTheLevelTheLodHintAsksFor) {
  bringUp(c_all);
  ITexture* t = list->createTexture(256, 256, 0, TF_ARGB_8888, TUCreateNow, "", nullptr);
  auto* device = queryAs<IDeviceTexture>(t, IID_IDeviceTexture);
  ASSERT_TRUE(device && *device->getNativeTextureSlot());
  IDirect3DBaseTexture8* native = *device->getNativeTextureSlot();
  auto frame = [&](float hint) {
    renderer->beginScene();
    renderer->setCurrentLodFactor(hint);
    RenderStateCache::setTexture(0, t);
    RenderStateCache::setTexture(0, nullptr);
    renderer->setCurrentLodFactor(-1.0f);
    renderer->endScene();
  };
  for (int i = 0; i < 31; ++i) frame(0.5f);
  EXPECT_EQ(native->GetLOD(), 4u);  // (9 - 1) x 0.5
  frame(-1.0f);  // drawn without a hint: the whole chain again
  EXPECT_EQ(native->GetLOD(), 0u);
  t->release();
}

TEST_F(TextureListTest, TexturesOutlivingTheListDropTheirDeviceData) {
  bringUp(c_all);
  ITexture* t = list->createTexture(8, 8, 1, TF_ARGB_8888, TUCreateNow, "", nullptr);
  ITexture* cube = list->createCubeTexture(8, 1, TF_ARGB_8888, TURenderTarget, "");
  list.reset();
  TextureLock lock;
  EXPECT_FALSE(queryAs<ITexture2D>(t, IID_ITexture2D)->lock(nullptr, TF_ARGB_8888, 0, lock, 0));
  t->release();
  cube->release();
}

}  // namespace orka::tes2::test
