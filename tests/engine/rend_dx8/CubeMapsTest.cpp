// Cube-map builders on the headless device: face directions, the three
// lookups, missing support and the dumped faces read back by ImageMagick.
#include <cstring>

#include "RendererFixture.h"
#include "TextureTestSupport.h"
#include "engine/rend/CubeMaps.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"

namespace orka::tes2::test {

namespace {

class CubeMapsTest : public RendererTest {
 protected:
  uint32_t texel(ICubeTexture* cube, uint32_t face, uint32_t x, uint32_t y) {
    ITexture2D* f = cube->getFace(face);
    TextureLock lock;
    EXPECT_TRUE(f->lock(nullptr, f->getFormat(), 0, lock, 1));
    uint32_t v;
    std::memcpy(&v, static_cast<uint8_t*>(lock.data) + y * lock.pitch + x * 4, 4);
    f->unlock(0);
    return v;
  }
};

TEST_F(CubeMapsTest, LookupsAtTheFaceCentres) {
  ASSERT_TRUE(start());
  // Device cubes have power-of-two edges; an odd edge of 5 texels fills the top left of an 8.
  ITexture* texture = renderer->createCubeTexture(8, 1, TF_ARGB_8888, 0, "");
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  ASSERT_NE(cube, nullptr);

  Vec3 light(0, 0, 7);
  ASSERT_TRUE(calcCubeMap(cube, 5, light, false, CMLNormalization));
  EXPECT_EQ(light, Vec3(0, 0, 1));  // normalised in place
  const uint32_t normalized[6] = {0xFFFF8080u, 0xFF018080u, 0xFF80FF80u, 0xFF800180u, 0xFF8080FFu, 0xFF808001u};
  for (uint32_t face = 0; face < 6; ++face) EXPECT_EQ(texel(cube, face, 2, 2), normalized[face]) << face;
  // Corner (0, 0) of +X points to (1, 1, 1).
  EXPECT_EQ(texel(cube, 0, 0, 0), encodeCubeTexel(Vec3(0.57735f, 0.57735f, 0.57735f)));

  ASSERT_TRUE(calcCubeMap(cube, 5, light, false, CMLDotProduct));
  EXPECT_EQ(texel(cube, 4, 2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(texel(cube, 5, 2, 2), 0xFF010101u);
  EXPECT_EQ(texel(cube, 0, 2, 2), 0xFF808080u);

  // The half vector of +X and +Z lies between them.
  ASSERT_TRUE(calcCubeMap(cube, 5, light, false, CMLHalfVector));
  EXPECT_EQ(texel(cube, 0, 2, 2), encodeCubeTexel(Vec3(0.70710677f, 0, 0.70710677f)));

  startLogCapture();
  ASSERT_TRUE(calcCubeMap(cube, 5, light, false, 9));
  EXPECT_EQ(countLog("unknown cubemap lookup type specified!!!"), 6 * 25);
  texture->release();
}

TEST_F(CubeMapsTest, FaceDirectionsFollowTheDeviceOrder) {
  struct Case {
    uint32_t face, x, y;
    Vec3 direction;
  };
  const Case cases[] = {
      {0, 0, 0, {1, 1, 1}},   {1, 0, 0, {-1, 1, -1}}, {2, 0, 0, {-1, 1, -1}},
      {3, 0, 0, {-1, -1, 1}}, {4, 0, 0, {-1, 1, 1}},  {5, 2, 2, {-1, -1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(cubeFaceDirection(c.face, c.x, c.y, 3), c.direction) << c.face;
  EXPECT_EQ(cubeFaceDirection(0, 0, 0, 1), Vec3(1, 0, 0));  // a one-texel face has only its centre
}

TEST_F(CubeMapsTest, FailuresAnswerNullOrFalse) {
  Vec3 light(0, 1, 0);
  IRenderer* saved = gRenderer;
  gRenderer = nullptr;
  EXPECT_EQ(makeNormalizedHalfVectorCubeMap(8, TF_ARGB_8888, light, false), nullptr);
  gRenderer = saved;
  EXPECT_EQ(countLog("No renderer available....aborting."), 1);
  // A device without cube maps: null and no message.
  control->adapter.caps.TextureCaps &= ~d3d8::D3DPTEXTURECAPS_CUBEMAP;
  ASSERT_TRUE(start());
  capturedLog().clear();
  EXPECT_EQ(makeNormalizedHalfVectorCubeMap(8, TF_ARGB_8888, light, false), nullptr);
  EXPECT_TRUE(capturedLog().empty());
}

TEST_F(CubeMapsTest, NarrowFacesAndFailedCreationAreRefused) {
  ASSERT_TRUE(start());
  ITexture* texture = renderer->createCubeTexture(4, 1, TF_RGB_565, 0, "");
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  ASSERT_NE(cube, nullptr);
  Vec3 light(0, 1, 0);
  EXPECT_FALSE(calcCubeMap(cube, 4, light, false, CMLHalfVector));
  EXPECT_EQ(countLogPrefix("calcCubeMap() cube face 0 is not a 32-bit face"), 1);
  texture->release();

  // The device refuses an edge that is not a power of two.
  EXPECT_EQ(makeNormalizedHalfVectorCubeMap(6, TF_ARGB_8888, light, false), nullptr);
  EXPECT_EQ(countLog("makeNormalizedHalfVectorCubeMap() Failed to create cubemap"), 1);
}

TEST_F(CubeMapsTest, HalfVectorCubeIsMadeThroughTheRenderer) {
  ASSERT_TRUE(start());
  Vec3 light(0, 2, 0);
  ICubeTexture* cube = makeNormalizedHalfVectorCubeMap(8, TF_ARGB_8888, light, false);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->getEdgeLength(), 8u);
  EXPECT_EQ(light, Vec3(0, 1, 0));
  // Texel (3, 3) of +Y is close to straight up: the half vector stays up.
  EXPECT_EQ(texel(cube, 2, 3, 3) & 0x00FF00u, 0x00FE00u);
  EXPECT_EQ(cube->release(), 0u);
}

TEST_F(CubeMapsTest, DumpedFacesAreThirtyTwoBitTargaFiles) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  ASSERT_TRUE(start());
  DiskFiles files;
  auto* manager = new TextureManager();
  auto* targa = new TargaHandler();
  manager->addHandler(targa);
  targa->release();
  ITexture* texture = renderer->createCubeTexture(8, 1, TF_ARGB_8888, 0, "");
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  ASSERT_NE(cube, nullptr);
  Vec3 light(0, 0, 1);
  ASSERT_TRUE(calcCubeMap(cube, 5, light, true, CMLNormalization));
  // Centre pixels as ImageMagick reads them back: the same encoding as the face.
  const char* centres[6] = {"FF8080FF", "018080FF", "80FF80FF", "800180FF", "8080FFFF", "808001FF"};
  for (int i = 0; i < 6; ++i) {
    const std::string name = "ctexface" + std::to_string(i) + ".tga";
    int status = -1;
    // Four channels of 8 bits: 32 bits a pixel.
    std::string info = shell("cd '" + files.path() + "' && identify -format '%w %h %z %[channels]' " + name, &status);
    ASSERT_EQ(status, 0) << name;
    EXPECT_EQ(info, "5 5 8 srgba") << name;
    std::string pixel = shell("cd '" + files.path() + "' && convert " + name + " -format '%[hex:p{2,2}]' info:");
    EXPECT_EQ(pixel, centres[i]) << name;
  }
  texture->release();
  manager->release();
}

}  // namespace

}  // namespace orka::tes2::test
