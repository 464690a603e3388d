// Texture files through the handlers and the texture manager on a headless
// device. ImageMagick makes most fixtures at test time.
#include <cstring>
#include <random>

#include "RendererFixture.h"
#include "TextureTestSupport.h"
#include "engine/core/ModuleBase.h"
#include "engine/io/Crc32.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/CacheManager.h"
#include "engine/iofile/ResourceManager.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/ContentChecksum.h"
#include "engine/rend/AverageMipmapScaleFilter.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureConverter.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "engine/rend/TextureModule.h"

namespace orka::tes2::test {

namespace {

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng() & 0xFF);
  return s;
}

// The pixels of level 0 read back in a format, rows packed.
std::string readLevel(ITexture* texture, TextureFormat format) {
  auto* t = queryAs<ITexture2D>(texture, IID_ITexture2D);
  if (!t) return "";
  TextureLock lock;
  if (!t->lock(nullptr, format, 0, lock, 1)) return "";
  std::string out;
  size_t rowBytes = size_t(t->getWidth()) * textureFormatBits(format) / 8;
  for (uint32_t y = 0; y < t->getHeight(); ++y) out.append(static_cast<const char*>(lock.data) + size_t(y) * lock.pitch, rowBytes);
  t->unlock(0);
  return out;
}

std::string rgbToBgr(std::string s) {
  for (size_t i = 0; i + 2 < s.size(); i += 3) std::swap(s[i], s[i + 2]);
  return s;
}

io::MemoryStream* memoryStream(const std::string& data) {
  auto* s = new io::MemoryStream();
  s->write(data.data(), uint32_t(data.size()));
  s->seek(0, 0);
  return s;
}

class TextureFileTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_TRUE(start());
    files = std::make_unique<DiskFiles>();
    manager = new TextureManager();
    for (ITextureHandler* h : {static_cast<ITextureHandler*>(new CubeMapHandler()),
                               static_cast<ITextureHandler*>(new TargaHandler()),
                               static_cast<ITextureHandler*>(new DdsHandler()),
                               static_cast<ITextureHandler*>(new BmpHandler()),
                               static_cast<ITextureHandler*>(new TtxHandler())}) {
      manager->addHandler(h);
      h->release();
    }
  }
  void TearDown() override {
    manager->release();
    files.reset();
    RendererTest::TearDown();
  }
  // Runs ImageMagick in the test folder.
  bool magick(const std::string& arguments) {
    int status = -1;
    shell("cd '" + files->path() + "' && convert " + arguments + " 2>&1", &status);
    return status == 0;
  }
  std::string fileBytes(const std::string& name) { return orka::test::readWholeFile(files->path() + "/" + name); }

  std::unique_ptr<DiskFiles> files;
  TextureManager* manager = nullptr;
};

}  // namespace

TEST_F(TextureFileTest, TargaFilesFromImageMagickLoadToTheirTexels) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  struct Case {
    const char* name;
    const char* arguments;
    uint8_t imageType;
    TextureFormat lockFormat;
    int channels;
  };
  const Case cases[] = {
      {"rgb", "-size 8x4 -depth 8 rgb:pixels.raw texture/rgb.tga", 2, TF_RGB_888, 3},
      {"grey", "-size 8x4 -depth 8 gray:pixels.raw -type Grayscale texture/grey.tga", 3, TF_L_8, 1},
      {"rle", "-size 8x4 -depth 8 rgb:pixels.raw -compress RLE texture/rle.tga", 10, TF_RGB_888, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pixels = randomBytes(8 * 4 * size_t(c.channels), 7);
    if (std::string(c.name) == "rle") pixels.replace(0, 12, std::string(12, '\x40'));  // a run to pack
    files->write("pixels.raw", pixels);
    files->mkdir("texture");
    ASSERT_TRUE(magick(c.arguments));
    std::string file = fileBytes(std::string("texture/") + c.name + ".tga");
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(uint8_t(file[2]), c.imageType);
    // Stored rows go bottom-up unless the descriptor says top-down; run packets fill from the top.
    std::string expected;
    size_t rowBytes = 8 * size_t(c.channels);
    bool topDown = (uint8_t(file[17]) & 0x20) || c.imageType == 10;
    for (int r = 0; r < 4; ++r) expected += pixels.substr((topDown ? r : 3 - r) * rowBytes, rowBytes);
    ITexture* t = manager->getTexture(std::string("texture/") + c.name + ".tga");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(manager->isCached(std::string("texture/") + c.name));
    EXPECT_EQ(readLevel(t, c.lockFormat), c.channels == 3 ? rgbToBgr(expected) : expected);
    t->release();
  }
}

TEST_F(TextureFileTest, TargaRowOrderAndIdField) {
  const std::string rows = std::string("\x01\x02\x03\x04\x05\x06", 6) + std::string("\x07\x08\x09\x0a\x0b\x0c", 6);
  const std::string flipped = rows.substr(6) + rows.substr(0, 6);
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"top-down", tgaHeader(2, 2, 2, 24, 0x20) + rows, rows},
      {"bottom-up", tgaHeader(2, 2, 2, 24, 0) + rows, flipped},
      {"id field skipped", tgaHeader(2, 2, 2, 24, 0x20, 3) + "abc" + rows, rows},
      {"run packets", tgaHeader(10, 2, 2, 24, 0) + std::string("\x83\x01\x02\x03", 4),
       std::string("\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01\x02\x03", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TargaHandler handler;
    auto* texture = new MemoryTexture2D();
    ASSERT_TRUE(texture->create(2, 2, 1, TF_RGB_888));
    io::MemoryStream* stream = memoryStream(c.file);
    EXPECT_TRUE(handler.loadInto(stream, texture));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(texture->getData()), 12), c.expected);
    stream->release();
    texture->release();
  }
}

TEST_F(TextureFileTest, BrokenTargaFilesFailWithoutHarm) {
  const std::string rows(12, '\x05');
  const std::string cases[] = {
      tgaHeader(2, 2, 2, 24, 0) + rows.substr(0, 7),             // short rows
      tgaHeader(10, 2, 2, 24, 0) + std::string("\x84\x01\x02\x03", 4),  // a run past the last pixel
      tgaHeader(10, 2, 2, 24, 0) + std::string("\x7f\x01\x02", 3),      // raw packet longer than the file
      tgaHeader(2, 4, 4, 24, 0) + rows,                           // not the texture's size
      tgaHeader(2, 2, 2, 12, 0) + rows,                           // unknown depth
      tgaHeader(2, 2, 2, 24, 0x20, 200) + rows,                   // id field past the end
      std::string("\x00\x00\x02", 3),                              // short header
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TargaHandler handler;
    auto* texture = new MemoryTexture2D();
    ASSERT_TRUE(texture->create(2, 2, 1, TF_RGB_888));
    io::MemoryStream* stream = memoryStream(cases[i]);
    EXPECT_FALSE(handler.loadInto(stream, texture));
    stream->release();
    texture->release();
  }
}

TEST_F(TextureFileTest, PalettedTargaFromTheWriterReloadsThroughItsGreyPalette) {
  TargaHandler handler;
  auto* source = new MemoryTexture2D();
  ASSERT_TRUE(source->create(4, 2, 1, TF_P_8));
  const uint8_t indexes[8] = {0, 8, 64, 128, 200, 255, 17, 99};
  std::memcpy(source->getData(), indexes, 8);
  auto* stream = new io::MemoryStream();
  ASSERT_TRUE(handler.save(stream, source));
  std::string file(reinterpret_cast<char*>(stream->getBuffer()), stream->getSize());
  EXPECT_EQ(uint8_t(file[1]), 1);
  EXPECT_EQ(uint8_t(file[2]), 1);
  ASSERT_EQ(file.size(), 18u + 768u + 8u);

  auto* paletted = new MemoryTexture2D();
  ASSERT_TRUE(paletted->create(4, 2, 1, TF_P_8));
  stream->seek(0, 0);
  ASSERT_TRUE(handler.loadInto(stream, paletted));
  EXPECT_EQ(std::memcmp(paletted->getData(), indexes, 8), 0);

  auto* rgb565 = new MemoryTexture2D();
  ASSERT_TRUE(rgb565->create(4, 2, 1, TF_RGB_565));
  stream->seek(0, 0);
  ASSERT_TRUE(handler.loadInto(stream, rgb565));
  for (int i = 0; i < 8; ++i) {
    uint16_t v;
    std::memcpy(&v, rgb565->getData() + i * 2, 2);
    uint32_t g = indexes[i];
    EXPECT_EQ(v, uint16_t((g >> 3) << 11 | (g >> 2) << 5 | (g >> 3))) << i;
  }
  for (MemoryTexture2D* o : {source, paletted, rgb565}) o->release();
  stream->release();
}

TEST_F(TextureFileTest, PngMadeTargaSavesBackUnchanged) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  files->write("pixels.raw", randomBytes(16 * 8 * 3, 3));
  files->mkdir("texture");
  ASSERT_TRUE(magick("-size 16x8 -depth 8 rgb:pixels.raw x.png"));
  ASSERT_TRUE(magick("x.png -type TrueColor texture/x.tga"));
  ITexture* t = manager->getTexture("texture/x.tga");
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(manager->saveTexture("saved.tga", t));
  t->release();
  int status = -1;
  std::string ae = shell("cd '" + files->path() + "' && compare -metric AE saved.tga x.png null: 2>&1", &status);
  EXPECT_EQ(ae, "0");
}

TEST_F(TextureFileTest, TrueColourBmpLoadsTheSame) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  std::string pixels = randomBytes(64 * 4 * 3, 5);
  files->write("pixels.raw", pixels);
  files->mkdir("texture");
  ASSERT_TRUE(magick("-size 64x4 -depth 8 rgb:pixels.raw -type TrueColor BMP3:texture/b.bmp"));
  int status = -1;
  std::string expected = shell("cd '" + files->path() + "' && convert texture/b.bmp rgb:-", &status);
  ITexture* t = manager->getTexture("texture/b.bmp");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(readLevel(t, TF_RGB_888), rgbToBgr(expected));
  t->release();
}

TEST_F(TextureFileTest, Dxt1FromImageMagickDecodesLikeImageMagick) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  // Without DXT1 on the device the blocks are decoded as they are loaded.
  renderer->shutdown();
  std::erase(control->adapter.textureFormats, d3d8::D3DFMT_DXT1);
  ASSERT_TRUE(start());
  files->write("pixels.raw", randomBytes(16 * 16 * 3, 9));
  files->mkdir("texture");
  ASSERT_TRUE(magick("-size 16x16 -depth 8 rgb:pixels.raw -define dds:compression=dxt1 -define dds:mipmaps=0 "
                     "texture/d.dds"));
  int status = -1;
  std::string expected = shell("cd '" + files->path() + "' && convert texture/d.dds rgba:-", &status);
  ASSERT_EQ(expected.size(), 16u * 16u * 4u);
  ITexture* t = manager->getTexture("texture/d.dds");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(queryAs<ITexture2D>(t, IID_ITexture2D)->getFormat(), TF_S3TC1);
  std::string got = readLevel(t, TF_ARGB_8888);
  ASSERT_EQ(got.size(), expected.size());
  int worst = 0;
  for (size_t i = 0; i < got.size(); i += 4) {
    // ours: blue, green, red, alpha; theirs: red, green, blue, alpha
    int diffs[3] = {uint8_t(got[i + 2]) - uint8_t(expected[i]), uint8_t(got[i + 1]) - uint8_t(expected[i + 1]),
                    uint8_t(got[i]) - uint8_t(expected[i + 2])};
    for (int d : diffs) worst = std::max(worst, std::abs(d));
  }
  EXPECT_LE(worst, 1);
  t->release();
}

TEST(TextureConverterTest, Dxt5AlphaFollowsBothInterpolationModes) {
  TextureConverter converter;
  struct Case {
    uint8_t a0, a1;
    uint8_t expected[8];
  };
  const Case cases[] = {
      {200, 100, {200, 100, (6 * 200 + 100 + 3) / 7, (5 * 200 + 200 + 3) / 7, (4 * 200 + 300 + 3) / 7,
                  (3 * 200 + 400 + 3) / 7, (2 * 200 + 500 + 3) / 7, (200 + 600 + 3) / 7}},
      {50, 150, {50, 150, (4 * 50 + 150 + 2) / 5, (3 * 50 + 300 + 2) / 5, (2 * 50 + 450 + 2) / 5, (50 + 600 + 2) / 5, 0, 255}},
  };
  for (const Case& c : cases) {
    // Texels 0..7 take alpha indexes 0..7, the rest index 0.
    uint64_t bits = 0;
    for (uint64_t i = 0; i < 8; ++i) bits |= i << (3 * i);
    uint8_t block[16] = {c.a0, c.a1};
    for (int i = 0; i < 6; ++i) block[2 + i] = uint8_t(bits >> (8 * i));
    uint8_t out[4 * 4 * 4] = {};
    TextureConversion conversion;
    conversion.width = 4, conversion.height = 4;
    conversion.sourceFormat = TF_S3TC5, conversion.sourcePitch = 4, conversion.source = block;
    conversion.destinationFormat = TF_ARGB_8888, conversion.destinationPitch = 16, conversion.destination = out;
    ASSERT_TRUE(converter.convert(conversion));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i * 4 + 3], c.expected[i]) << int(c.a0) << " texel " << i;
  }
}

TEST(TextureConverterTest, RefusedPairsAndPixelRules) {
  TextureConverter converter;
  EXPECT_FALSE(converter.canConvert(TF_ARGB_8888, TF_XRGB_8888));
  EXPECT_FALSE(converter.canConvert(TF_ARGB_8888, TF_S3TC1));
  uint8_t block[8] = {}, out[64] = {};
  TextureConversion c;
  c.width = 4, c.height = 4, c.sourceFormat = TF_S3TC1, c.sourcePitch = 4, c.source = block;
  c.destinationFormat = TF_ARGB_8888, c.destinationPitch = 16, c.destination = out;
  EXPECT_FALSE(converter.convert(c));  // a DXT1 pitch is width / 2
  // 565 widens into the high bits; L8 fills every channel; A8 is white with alpha.
  struct Case {
    TextureFormat from;
    std::vector<uint8_t> in;
    uint32_t expected;
  };
  const Case cases[] = {{TF_RGB_565, {0xFF, 0xFF}, 0xFFF8FCF8u}, {TF_L_8, {0x42}, 0x42424242u}, {TF_A_8, {0x42}, 0x42FFFFFFu}};
  for (const Case& k : cases) {
    uint32_t pixel = 0;
    TextureConversion p;
    p.width = 1, p.height = 1, p.sourceFormat = k.from, p.sourcePitch = int32_t(k.in.size()), p.source = k.in.data();
    p.destinationFormat = TF_ARGB_8888, p.destinationPitch = 4, p.destination = &pixel;
    ASSERT_TRUE(converter.convert(p));
    EXPECT_EQ(pixel, k.expected) << textureFormatName(k.from);
  }
}

TEST_F(TextureFileTest, DdsSkipSettingsShrinkTheDescription) {
  struct Case {
    const char* what;
    uint32_t size, mips;
    const char* fourCC;
    int skip;
    uint32_t width, levels;
  };
  const Case cases[] = {
      {"512 skip 2", 512, 10, nullptr, 2, 128, 8},
      {"64 ignores skip", 64, 7, nullptr, 2, 64, 7},
      {"DXT5 128 skip 6 stops at 4x4", 128, 8, "DXT5", 6, 4, 3},
  };
  DdsHandler handler;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->setSkipMipmaps(c.skip);
    io::MemoryStream* stream = memoryStream(ddsHeader(c.size, c.size, c.mips, c.fourCC, 32));
    ITextureDescription* d = handler.load(stream);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getWidth(), c.width);
    EXPECT_EQ(d->getHeight(), c.width);
    EXPECT_EQ(d->getLevelCount(), c.levels);
    d->release();
    stream->release();
  }
  // Formats by mask, and broken headers.
  io::MemoryStream* s1555 = memoryStream(ddsHeader(8, 8, 1, nullptr, 16, 0x03E0));
  ITextureDescription* d = handler.load(s1555);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getFormat(), TF_ARGB_1555);
  d->release();
  s1555->release();
  for (const std::string& bad : {ddsHeader(0, 8, 1, "DXT1"), ddsHeader(8, 8, 1, nullptr, 16, 0x1234),
                                 ddsHeader(8, 8, 1, "DXT1").substr(0, 60), std::string("XDS ") + std::string(124, '\0')}) {
    io::MemoryStream* s = memoryStream(bad);
    EXPECT_EQ(handler.load(s), nullptr);
    s->release();
  }
}

TEST_F(TextureFileTest, DdsLevelsAreSkippedAndShortFilesFail) {
  // A 16x16 DXT1 file with 3 levels (128 + 32 + 8 bytes) read into an 8x8 texture.
  std::string body = randomBytes(128 + 32 + 8, 11);
  std::string file = ddsHeader(16, 16, 3, "DXT1") + body;
  DdsHandler handler;
  auto* texture = new MemoryTexture2D();
  ASSERT_TRUE(texture->create(8, 8, 2, TF_S3TC1));
  io::MemoryStream* s = memoryStream(file);
  ASSERT_TRUE(handler.loadInto(s, texture));
  EXPECT_EQ(std::memcmp(texture->getData(), body.data() + 128, 40), 0);
  s->release();
  io::MemoryStream* shortFile = memoryStream(file.substr(0, file.size() - 1));
  EXPECT_FALSE(handler.loadInto(shortFile, texture));
  shortFile->release();
  texture->release();
}

TEST_F(TextureFileTest, AlternativeFoldersComeFirstInTheirOrder) {
  auto tga = [](uint8_t value) { return tgaHeader(3, 1, 1, 8, 0) + std::string(1, char(value)); };
  files->write("texture/x.tga", tga(1));
  files->write("mod2/x.tga", tga(2));
  manager->addAlternativePath("locked/");  // refused while locked
  manager->setAlternativePathsLocked(false);
  manager->addAlternativePath("mod1");
  manager->addAlternativePath("mod2");
  manager->setAlternativePathsLocked(true);
  EXPECT_EQ(manager->getAlternativePaths(), (std::vector<std::string>{"mod1", "mod2"}));
  ITexture* t = manager->getTexture("texture/x.tga");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(readLevel(t, TF_L_8), std::string(1, '\x02'));
  t->release();
  files->write("mod1/x.tga", tga(3));
  manager->unload("TEXTURE/X");  // unload ignores case
  EXPECT_FALSE(manager->isCached("texture/x"));
  t = manager->getTexture("texture\\x.tga");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(readLevel(t, TF_L_8), std::string(1, '\x03'));
  EXPECT_TRUE(manager->isCached("texture/x"));
  t->release();
  std::filesystem::remove_all(files->path() + "/mod1");
  std::filesystem::remove_all(files->path() + "/mod2");
  manager->unload("texture/x");
  t = manager->getTexture("texture/x.tga");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(readLevel(t, TF_L_8), std::string(1, '\x01'));
  t->release();
}

// unloadAll drops the cache's own references only: a texture that a shader,
// the terrain or the sky still holds stays whole, and the next request loads
// the file into a new cache entry.
TEST_F(TextureFileTest, UnloadAllKeepsTexturesOthersHoldAndLoadsAgainOnRequest) {
  files->write("texture/held.tga", tgaHeader(3, 1, 1, 8, 0) + std::string(1, '\x07'));
  ITexture* held = manager->getTexture("texture/held.tga");
  ASSERT_NE(held, nullptr);
  held->addRef();  // a second holder besides the caller
  manager->unloadAll();
  EXPECT_FALSE(manager->isCached("texture/held"));
  EXPECT_EQ(held->release(), 1u);
  EXPECT_EQ(readLevel(held, TF_L_8), std::string(1, '\x07'));
  ITexture* again = manager->getTexture("texture/held.tga");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(manager->isCached("texture/held"));
  EXPECT_EQ(readLevel(again, TF_L_8), std::string(1, '\x07'));
  again->release();
  EXPECT_EQ(held->release(), 0u);
}

TEST_F(TextureFileTest, DdsAddsItsLastLevelToTheLevelChecksum) {
  std::string body = randomBytes(64 + 16 + 4, 13);
  files->write("texture/c.dds", ddsHeader(4, 4, 3, nullptr, 32) + body);
  gContentChecksumActive = true;
  gContentChecksum = 0;
  ITexture* t = manager->getTexture("texture/c.dds");
  gContentChecksumActive = false;
  ASSERT_NE(t, nullptr);
  uint32_t expected = 0;
  io::Crc32::update(expected, body.data() + 80, 4);
  EXPECT_EQ(gContentChecksum, expected);
  t->release();
}

TEST_F(TextureFileTest, ReloadsReadTheFileIntoTheSameTexture) {
  auto tga = [](uint8_t value) { return tgaHeader(3, 1, 1, 8, 0) + std::string(1, char(value)); };
  files->write("texture/r.tga", tga(1));
  files->write("menu/m.tga", tga(1));
  ITexture* t = manager->getTexture("texture/r.tga");
  ITexture* menu = manager->getTexture("menu/m.tga");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(menu, nullptr);
  files->write("texture/r.tga", tga(7));
  files->write("menu/m.tga", tga(7));
  EXPECT_TRUE(manager->reload("texture\\r.tga"));
  EXPECT_EQ(readLevel(t, TF_L_8), std::string(1, '\x07'));
  files->write("texture/r.tga", tga(9));
  manager->reloadAll();
  EXPECT_EQ(readLevel(t, TF_L_8), std::string(1, '\x09'));
  EXPECT_EQ(readLevel(menu, TF_L_8), std::string(1, '\x01'));  // menu textures are left alone
  EXPECT_FALSE(manager->reload("texture/none.tga"));
  t->release();
  menu->release();
}

TEST_F(TextureFileTest, WrittenLevelsGoToTheCacheFileAndStreamBack) {
  auto* cache = new io::CacheManager();
  auto* resources = new io::ResourceManager();
  io::g_cacheManager = cache;
  io::g_resourceManager = resources;
  const std::string texels("\x01\x02\x03\x04", 4);
  files->write("texture/c.tga", tgaHeader(3, 2, 2, 8, 0x20) + texels);
  manager->setMipmaps(false);
  ITexture* t = manager->getTexture("texture/c.tga");
  ASSERT_NE(t, nullptr);
  std::string file = fileBytes("Cache/texture/c.cache");
  ASSERT_EQ(file.size(), 24u + 4u);  // header and one 2x2 L8 level
  EXPECT_EQ(file.substr(0, 4), std::string("\x25\xa1\x07\x00", 4));  // 500005
  EXPECT_EQ(file.substr(24), texels);
  t->release();
  manager->unload("texture/c");
  // A fresh manager finds the cache file first; the resource manager streams the level back.
  auto* fresh = new TextureManager();
  ITexture* again = fresh->getTexture("texture/c.tga");
  ASSERT_NE(again, nullptr);
  auto* resource = static_cast<io::IResource*>(again->queryInterface(IID_ITextureCacheEntry));
  ASSERT_NE(resource, nullptr);
  EXPECT_TRUE(resource->canLoad());
  io::IAsyncRequest* request = resource->beginLoad();
  ASSERT_NE(request, nullptr);
  resource->endLoad(request);
  request->release();
  EXPECT_EQ(readLevel(again, TF_L_8), texels);
  // Through the streamer: one queued read per level, finished by endLoad.
  auto* streamer = new io::AsyncMultiStreamer();
  io::g_asyncMultiStreamer = streamer;
  EXPECT_TRUE(resource->unload());  // the device texture goes
  EXPECT_TRUE(resource->isUnloaded());
  request = resource->beginLoad();
  ASSERT_NE(request, nullptr);
  for (int i = 0; i < 100 && !request->isDone(); ++i) streamer->update();
  EXPECT_TRUE(request->isDone());
  resource->endLoad(request);
  request->release();
  EXPECT_EQ(readLevel(again, TF_L_8), texels);
  io::g_asyncMultiStreamer = nullptr;
  streamer->release();
  // A cache file for another shape is deleted when a texture of the name is made.
  files->write("Cache/texture/c.cache", file.substr(0, 4) + std::string("\x08\0\0\0", 4) + file.substr(8));
  again->release();
  fresh->release();
  ITexture* other = renderer->createTexture(2, 2, 1, TF_L_8, 1, "texture/c", nullptr);
  EXPECT_FALSE(cache->cacheFileExists("texture/c"));
  other->release();
  io::g_cacheManager = nullptr;
  io::g_resourceManager = nullptr;
  cache->release();
  resources->release();
}

TEST_F(TextureFileTest, TtxCubesRoundTripAndRefuseTheOtherKind) {
  auto makeCube = [&] { return renderer->createCubeTexture(2, 1, TF_ARGB_8888, 0, ""); };
  ITexture* source = makeCube();
  ASSERT_NE(source, nullptr);
  auto* cube = queryAs<ICubeTexture>(source, IID_ICubeTexture);
  for (uint32_t f = 0; f < 6; ++f) {
    TextureLock lock;
    ASSERT_TRUE(cube->getFace(f)->lock(nullptr, TF_ARGB_8888, 0, lock, 0));
    for (int y = 0; y < 2; ++y) std::memset(static_cast<uint8_t*>(lock.data) + y * lock.pitch, int(10 * f + y), 8);
    ASSERT_TRUE(cube->getFace(f)->unlock(0));
  }
  TtxHandler handler;
  auto* stream = new io::MemoryStream();
  ASSERT_TRUE(handler.save(stream, source));
  EXPECT_EQ(stream->getSize(), 16u + 6u * 16u);
  ITexture* copy = makeCube();
  stream->seek(0, 0);
  ASSERT_TRUE(handler.loadInto(stream, copy));
  for (uint32_t f = 0; f < 6; ++f) {
    EXPECT_EQ(readLevel(queryAs<ICubeTexture>(copy, IID_ICubeTexture)->getFace(f), TF_ARGB_8888),
              std::string(8, char(10 * f)) + std::string(8, char(10 * f + 1)));
  }
  // A volume file never fills a cube; a file cut short fails.
  io::MemoryStream* volume = memoryStream(std::string("\x26\xa1\x07\x00", 4) + std::string(20, '\x01'));
  EXPECT_FALSE(handler.loadInto(volume, copy));
  volume->release();
  std::string whole(reinterpret_cast<char*>(stream->getBuffer()), stream->getSize());
  io::MemoryStream* cut = memoryStream(whole.substr(0, whole.size() - 3));
  EXPECT_FALSE(handler.loadInto(cut, copy));
  cut->release();
  stream->release();
  copy->release();
  source->release();
}

TEST_F(TextureFileTest, MissingTexturesGetTheDefaultWithoutAnEntry) {
  EXPECT_EQ(manager->getTexture("texture/missing.tga"), nullptr);
  files->write("texture/defaultTexture.dds", ddsHeader(4, 4, 1, nullptr, 32) + std::string(64, '\x7f'));
  ITexture* first = manager->getTexture("texture/missing.tga");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(manager->isCached("texture/defaultTexture"));
  EXPECT_FALSE(manager->isCached("texture/missing"));
  ITexture* second = manager->getTexture("texture/missing.tga");
  EXPECT_EQ(first, second);
  first->release();
  second->release();
}

TEST_F(TextureFileTest, SizePoliciesForNonPowerOfTwoImages) {
  files->write("texture/wide.tga", tgaHeader(3, 640, 480, 8, 0) + std::string(640 * 480, '\x10'));
  struct Case {
    int policy;
    bool made;
    uint32_t width, height, levels, usage;
  };
  const Case cases[] = {{0, false, 0, 0, 0, 0}, {5, true, 640, 480, 1, 33}, {4, true, 1024, 512, 11, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    manager->setSizePolicy(c.policy);
    ITexture* t = manager->getTexture("texture/wide.tga");
    ASSERT_EQ(t != nullptr, c.made);
    if (!t) continue;
    auto* t2 = queryAs<ITexture2D>(t, IID_ITexture2D);
    EXPECT_EQ(t2->getWidth(), c.width);
    EXPECT_EQ(t2->getHeight(), c.height);
    EXPECT_EQ(t2->getLevelCount(), c.levels);
    EXPECT_EQ(t2->getUsage(), c.usage);
    t->release();
    manager->unload("texture/wide");
  }
}

// A Targa image read into a larger level (a padded size, a cube face, a
// texture loaded into again) clears the level's padding rows and columns:
// no texel of what the level held before is left.
TEST_F(TextureFileTest, TargaIntoALargerLevelClearsItsPadding) {
  files->mkdir("texture");
  std::string rows;
  for (int i = 1; i <= 16; ++i) rows.push_back(char(i));
  for (uint8_t type : {uint8_t(2), uint8_t(10)}) {
    SCOPED_TRACE(int(type));
    const std::string pixels = type == 2 ? rows : std::string("\x03", 1) + rows;  // four raw pixels
    files->write("texture/small.tga", tgaHeader(type, 2, 2, 32, 0x20) + pixels);
    // The device's own format: the level is locked as it is, not through a cleared copy.
    ITexture* texture = renderer->createTexture(4, 4, 1, TF_ARGB_8888, TUNoMipmaps, "", nullptr);
    ASSERT_NE(texture, nullptr);
    auto* t = queryAs<ITexture2D>(texture, IID_ITexture2D);
    TextureLock lock;
    ASSERT_TRUE(t->lock(nullptr, TF_ARGB_8888, 0, lock, 0));
    for (uint32_t y = 0; y < 4; ++y) std::memset(static_cast<uint8_t*>(lock.data) + size_t(y) * lock.pitch, 0xAB, 16);
    ASSERT_TRUE(t->unlock(0));

    ASSERT_TRUE(manager->loadInto("texture/small.tga", texture));
    std::string expected(4 * 4 * 4, '\0');
    expected.replace(0, 8, rows.substr(0, 8));
    expected.replace(16, 8, rows.substr(8));
    EXPECT_EQ(readLevel(texture, TF_ARGB_8888), expected);
    texture->release();
  }
}

TEST_F(TextureFileTest, CubeDescriptionsLoadWithoutMipmapsOrChecksum) {
  std::string face = tgaHeader(2, 4, 4, 32, 0) + std::string(64, '\x20');
  const char* names[6] = {"px", "nx", "py", "ny", "pz", "nz"};
  std::string tcm = "[CubeMap]\r\n";
  for (const char* n : names) {
    files->write(std::string("texture/") + n + ".tga", face);
    tcm += std::string(n) + "=   texture/" + n + ".tga\n";
  }
  files->write("texture/sky.tcm", tcm);
  gContentChecksumActive = true;
  gContentChecksum = 0;
  ITexture* t = manager->getTexture("texture/sky.tcm");
  EXPECT_TRUE(gContentChecksumActive);
  EXPECT_EQ(gContentChecksum, 0u);
  gContentChecksumActive = false;
  ASSERT_NE(t, nullptr);
  auto* cube = queryAs<ICubeTexture>(t, IID_ICubeTexture);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->getLevelCount(), 1u);
  EXPECT_EQ(cube->getEdgeLength(), 4u);
  EXPECT_TRUE(manager->getMipmaps());
  t->release();
  // Five face lines, a missing name and an overlong line fail the file.
  CubeMapHandler handler;
  std::string five = "[CubeMap]\n";
  for (int i = 0; i < 5; ++i) five += "a=texture/px.tga\n";
  for (const std::string& bad : {five, std::string("[CubeMap]\na=  \n"), "[CubeMap]\n" + std::string(5000, 'a') + "\n"}) {
    io::MemoryStream* s = memoryStream(bad);
    EXPECT_EQ(handler.load(s), nullptr);
    s->release();
  }
}

// A named volume texture keeps its levels in a cache file once each has been
// written; the texture manager finds the file before any texture file and
// reads the levels back into a new volume texture of the same shape.
TEST_F(TextureFileTest, VolumeTextureLevelsGoToTheCacheFileAndReadBack) {
  auto* cache = new io::CacheManager();
  auto* resources = new io::ResourceManager();
  io::g_cacheManager = cache;
  io::g_resourceManager = resources;
  ITexture* made = renderer->createVolumeTexture(4, 4, 2, 2, TF_ARGB_8888, 1, "texture/fog");
  ASSERT_NE(made, nullptr);
  auto* volume = queryAs<IVolumeTexture>(made, IID_IVolumeTexture);
  ASSERT_NE(volume, nullptr);
  // Level 0: 4 x 4 x 2 texels, level 1: 2 x 2 x 1, four bytes each.
  const std::string levels[2] = {randomBytes(128, 7), randomBytes(16, 8)};
  auto levelBytes = [](IVolumeTexture* t, uint32_t level, const std::string* in) {
    VolumeLock lock;
    if (!t->lock(nullptr, TF_ARGB_8888, level, lock)) return std::string("no lock");
    const uint32_t w = 4u >> level, h = 4u >> level, d = level == 0 ? 2u : 1u;
    std::string out;
    for (uint32_t z = 0; z < d; ++z)
      for (uint32_t y = 0; y < h; ++y) {
        char* row = static_cast<char*>(lock.data) + size_t(z) * lock.slicePitch + size_t(y) * lock.rowPitch;
        if (in) std::memcpy(row, in->data() + (size_t(z) * h + y) * w * 4, w * 4);
        out.append(row, w * 4);
      }
    t->unlock(level);
    return out;
  };
  ASSERT_EQ(levelBytes(volume, 0, &levels[0]), levels[0]);
  EXPECT_FALSE(cache->cacheFileExists("texture/fog"));  // not every level written yet
  ASSERT_EQ(levelBytes(volume, 1, &levels[1]), levels[1]);
  ASSERT_TRUE(cache->cacheFileExists("texture/fog"));
  const std::string file = fileBytes("Cache/texture/fog.cache");
  std::string header;
  for (uint32_t v : {500006u, 4u, 4u, 2u, 2u, uint32_t(TF_ARGB_8888), 1u}) put32(header, v);
  EXPECT_EQ(file, header + levels[0] + levels[1]);
  made->release();

  ITexture* again = manager->getTexture("texture/fog.dds");
  ASSERT_NE(again, nullptr);
  auto* read = queryAs<IVolumeTexture>(again, IID_IVolumeTexture);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getDepth(), 2u);
  EXPECT_EQ(levelBytes(read, 0, nullptr), levels[0]);
  EXPECT_EQ(levelBytes(read, 1, nullptr), levels[1]);
  again->release();
  manager->unload("texture/fog");

  // A cache file for another shape is deleted when a texture of the name is made.
  files->write("Cache/texture/fog.cache", file.substr(0, 12) + std::string("\x08\0\0\0", 4) + file.substr(16));
  ITexture* other = renderer->createVolumeTexture(4, 4, 2, 2, TF_ARGB_8888, 1, "texture/fog");
  EXPECT_FALSE(cache->cacheFileExists("texture/fog"));
  other->release();
  io::g_cacheManager = nullptr;
  io::g_resourceManager = nullptr;
  cache->release();
  resources->release();
}

TEST_F(TextureFileTest, PreCacheFileReloadsTheSameKeys) {
  std::string face = tgaHeader(3, 4, 4, 8, 0) + std::string(16, '\x20');
  files->write("texture/a.tga", face);
  files->write("texture/b.tga", face);
  for (const char* name : {"texture/a.tga", "texture/b.tga"}) {
    ITexture* t = manager->getTexture(name);
    ASSERT_NE(t, nullptr);
    t->release();
  }
  // A picture no power of two in size loads only padded, as the menus take theirs.
  files->write("texture/wide.tga", tgaHeader(3, 6, 4, 8, 0) + std::string(24, '\x20'));
  ASSERT_EQ(manager->getTexture("texture/wide.tga"), nullptr);
  manager->setSizePolicy(4);
  ITexture* wide = manager->getTexture("texture/wide.tga");
  manager->setSizePolicy(0);
  ASSERT_NE(wide, nullptr);
  wide->release();
  manager->writePreCache();
  auto* fresh = new TextureManager();
  fresh->addHandler(manager->getHandler("tga"));
  fresh->readPreCache();
  EXPECT_TRUE(fresh->isCached("texture/a"));
  EXPECT_TRUE(fresh->isCached("texture/b"));
  EXPECT_TRUE(fresh->isCached("texture/wide"));
  EXPECT_EQ(fresh->getSizePolicy(), 0);
  fresh->release();
  manager->unload("texture/wide.tga");

  std::string file = fileBytes("texturePreCache.dat");
  ASSERT_GE(file.size(), 8u);
  struct Variant {
    const char* what;
    std::string data;
    bool loadsA;
  };
  const Variant variants[] = {
      {"version 2", std::string("\x02", 1) + file.substr(1), false},
      {"a count beyond the entries", file.substr(0, 4) + "\xff\xff\xff\x7f" + file.substr(8), true},
      {"a key length beyond the file", file.substr(0, 8) + "\xff\xff\xff\x7f" + file.substr(12), false},
      {"cut inside the first key", file.substr(0, 14), false},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    files->write("texturePreCache.dat", v.data);
    auto* other = new TextureManager();
    other->addHandler(manager->getHandler("tga"));
    other->readPreCache();
    EXPECT_EQ(other->isCached("texture/a"), v.loadsA);
    other->release();
  }
}

TEST(MipmapFilterTest, LevelsComeFromBoxesOfLevelZero) {
  auto* t = new MemoryTexture2D();
  ASSERT_TRUE(t->create(256, 64, 9, TF_L_8));
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 256; ++x) t->getData()[y * 256 + x] = uint8_t(x < 128 ? 10 : (y % 2 ? 200 : 101));
  }
  AverageMipmapScaleFilter filter;
  ASSERT_TRUE(filter.buildMipmaps(t));
  TextureLock level7;
  ASSERT_TRUE(t->lock(nullptr, TF_L_8, 7, level7, 0));
  // Level 7 is 2x1: each pixel the truncated mean of a 128x64 box.
  EXPECT_EQ(static_cast<uint8_t*>(level7.data)[0], 10);
  EXPECT_EQ(static_cast<uint8_t*>(level7.data)[1], (200 + 101) / 2);
  auto* wrong = new MemoryTexture2D();
  ASSERT_TRUE(wrong->create(4, 4, 3, TF_RGB_565));
  EXPECT_FALSE(filter.buildMipmaps(wrong));
  wrong->release();
  t->release();
}

}  // namespace orka::tes2::test

namespace orka::tes2::test {

// Declares the manager the way the renderer module does, without a renderer.
class TextureManagerSingletonModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  void getSingletonList(std::vector<SingletonEntry>& list) override {
    list.push_back({"TextureManager", reinterpret_cast<IBase**>(&gTextureManager), IID_ITextureManager,
                    CLSID_TextureManager});
  }
};

TEST(TextureModuleTest, RegistryMakesTheManagerAndTheDisplaysHandlers) {
  IClassManager* registry = createClassManager();
  for (IModule* module : std::initializer_list<IModule*>{createTextureModule(), new TextureManagerSingletonModule()}) {
    registry->registerModule(module);
    module->release();
  }
  registry->createAllSingletons();
  ASSERT_NE(gTextureManager, nullptr);
  EXPECT_EQ(addStandardTextureHandlers(*gTextureManager, *registry), 3);
  for (const char* ext : {"tcm", "TGA", "dds"}) EXPECT_NE(gTextureManager->getHandler(ext), nullptr) << ext;
  EXPECT_EQ(gTextureManager->getHandler("bmp"), nullptr);
  IBase* filter = registry->createInstance(CLSID_AverageMipmapScaleFilter, IID_IScaleFilter, nullptr);
  EXPECT_NE(filter, nullptr);
  if (filter) filter->release();
  registry->release();
  EXPECT_EQ(gTextureManager, nullptr);
}

}  // namespace orka::tes2::test
