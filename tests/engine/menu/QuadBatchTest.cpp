// The quad batch and pictures on the headless device's recorder.
#include <cmath>

#include "engine/menu/Picture.h"
#include "engine/menu/QuadBatch.h"
#include "engine/menu/Tes2System.h"
#include "glyx/Node.h"
#include "glyx/Paint.h"
#include "platform/d3d8/D3D8.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;
using menu::Picture;
using menu::quadBatch;

glyx::QuadRecord quadAt(float x, float y, float w, float h) {
  glyx::QuadRecord q;
  const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  for (int i = 0; i < 4; ++i) q.corners[i].x = xs[i], q.corners[i].y = ys[i];
  return q;
}

class QuadBatchTest : public MenuTest {};

TEST_F(QuadBatchTest, EqualStatesShareOneDrawUntilTheBlendChanges) {
  textures->add("Menu/Texture/a.tga", 64, 64, 64, 64);
  Picture* picture = menu::createPicture("a.tga", "Menu/Texture/", false);
  ASSERT_NE(picture, nullptr);
  const size_t mark = control->calls.size();
  glyx::QuadRecord q = quadAt(0, 0, 10, 10);
  menu::drawPicture(picture, q);
  menu::drawPicture(picture, q);
  EXPECT_TRUE(calls(mark, "DrawPrimitiveUP").empty());
  glyx::QuadRecord other = q;
  other.destinationBlend = 2;
  const size_t beforeThird = control->calls.size();
  menu::drawPicture(picture, other);
  // The first two go as one list of 4 triangles, 24-byte vertices, with the
  // GUI's source-alpha pair as the device's factors 5 and 6.
  EXPECT_EQ(calls(beforeThird, "DrawPrimitiveUP"), (std::vector<std::string>{"DrawPrimitiveUP(4, 4, 24)"}));
  auto blends = calls(mark, "SetRenderState(20, ");
  ASSERT_FALSE(blends.empty());
  EXPECT_EQ(blends.back(), "SetRenderState(20, 6)");
  EXPECT_EQ(quadBatch().vertexCount, 6);
  const size_t beforeFlush = control->calls.size();
  quadBatch().flush();
  EXPECT_EQ(calls(beforeFlush, "DrawPrimitiveUP"), (std::vector<std::string>{"DrawPrimitiveUP(4, 2, 24)"}));
  EXPECT_EQ(calls(beforeFlush, "SetRenderState(20, ").back(), "SetRenderState(20, 2)");
  delete picture;
}

TEST_F(QuadBatchTest, ClippedQuadsDrawAtOnceAsFans) {
  const glyx::Area clip{0, 0, 100, 100, 0};
  struct Case {
    const char* name;
    float x, y;
    bool turned;  // a quarter-turned square: one corner pokes over the top edge
    std::vector<std::string> draws;
  } cases[] = {
      {"inside", 10, 10, false, {"DrawPrimitiveUP(4, 2, 24)", "DrawPrimitiveUP(6, 2, 24)"}},
      {"corner", 50, 10, true, {"DrawPrimitiveUP(4, 2, 24)", "DrawPrimitiveUP(6, 3, 24)"}},
      {"outside", 200, 200, false, {"DrawPrimitiveUP(4, 2, 24)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glyx::QuadRecord plain = quadAt(0, 0, 5, 5);
    menu::drawPicture(nullptr, plain);  // waits in the batch, flushed by the clipped quad
    glyx::QuadRecord clipped = quadAt(c.x, c.y, 20, 20);
    if (c.turned) {
      const float xs[4] = {c.x, c.x + 20, c.x, c.x - 20}, ys[4] = {c.y - 20, c.y, c.y + 20, c.y};
      for (int i = 0; i < 4; ++i) clipped.corners[i].x = xs[i], clipped.corners[i].y = ys[i];
    }
    clipped.clip = &clip;
    const size_t mark = control->calls.size();
    menu::drawPicture(nullptr, clipped);
    EXPECT_EQ(quadBatch().vertexCount, 0);
    EXPECT_EQ(calls(mark, "DrawPrimitiveUP"), c.draws);
  }
}

TEST_F(QuadBatchTest, ClippingInterpolatesColourAndTextureCoordinates) {
  // The right half of a red ramp: the cut points are halfway in colour and u.
  const glyx::Area clip{50, -10, 100, 100, 0};
  glyx::QuadRecord q = quadAt(0, 0, 100, 10);
  q.clip = &clip;
  q.corners[0].red = q.corners[3].red = 0;
  q.corners[1].red = q.corners[2].red = 1;
  menu::BatchVertex points[menu::c_maxClippedPoints];
  ASSERT_EQ(menu::clipQuad(q, 0, 0, 1, 1, points), 4);
  int halfway = 0;
  for (int i = 0; i < 4; ++i) {
    if (points[i].x != 50) continue;
    ++halfway;
    EXPECT_FLOAT_EQ(points[i].u, 0.5f);
    EXPECT_EQ(points[i].colour, 0xFF7FFFFFu);
  }
  EXPECT_EQ(halfway, 2);
}

TEST_F(QuadBatchTest, PictureSizesAndTexelOffsets) {
  textures->add("Menu/Texture/padded.tga", 256, 256, 200, 100);
  textures->add("Menu/Texture/small.tga", 128, 128, 128, 128);
  textures->mipmaps = true;
  textures->sizePolicy = 1;
  Picture* padded = menu::createPicture("padded.tga", "Menu/Texture/", false);
  ASSERT_NE(padded, nullptr);
  EXPECT_FLOAT_EQ(padded->usedU, 0.78125f);
  EXPECT_FLOAT_EQ(padded->usedV, 0.390625f);
  EXPECT_EQ(padded->imageWidth, 200);
  EXPECT_EQ(padded->textureWidth, 256);
  // Loaded without mip-maps, padded; the manager's settings come back.
  EXPECT_TRUE(textures->mipmaps);
  EXPECT_EQ(textures->sizePolicy, 1);

  glyx::QuadRecord q = quadAt(0, 0, 200, 100);
  menu::drawPicture(padded, q);
  const menu::BatchVertex& topRight = quadBatch().vertices[2];
  EXPECT_FLOAT_EQ(topRight.u, 0.78125f + 0.25f / 256);
  EXPECT_FLOAT_EQ(quadBatch().vertices[0].v, 0.390625f + 0.25f / 256);

  menu::Tes2System system(800, 600);
  Picture* small = menu::createPicture("small.tga", "Menu/Texture/", false);
  ASSERT_NE(small, nullptr);
  struct Case {
    float width, height, offset;
  } cases[] = {{800, 600, 0.001953125f}, {1024, 768, 0.00390625f}, {800, 600, 0.001953125f}};
  for (const Case& c : cases) {
    system.setSize(c.width, c.height);
    quadBatch().resetForPaint();
    menu::drawPicture(small, q);
    EXPECT_FLOAT_EQ(quadBatch().texelOffsetU, c.offset) << c.width;
    EXPECT_EQ(system.getArea().width, 800);  // the GUI keeps its design size
  }
  quadBatch().vertexCount = 0;
  delete padded;
  delete small;
  EXPECT_EQ(menu::createPicture("missing.tga", "Menu/Texture/", false), nullptr);
  EXPECT_EQ(menu::createPicture("", "Menu/Texture/", true), nullptr);
}

TEST_F(QuadBatchTest, LazyPicturesLoadWhenFirstDrawn) {
  textures->add("Menu/Texture/late.tga", 64, 32, 64, 32);
  Picture* late = menu::createPicture("late.tga", "Menu/Texture/", true);
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(late->pendingLoad);
  EXPECT_TRUE(textures->requested.empty());
  glyx::QuadRecord q = quadAt(0, 0, 10, 10);
  menu::drawPicture(late, q);
  quadBatch().flush();
  EXPECT_FALSE(late->pendingLoad);
  EXPECT_NE(late->texture, nullptr);
  EXPECT_EQ(late->textureHeight, 32);
  delete late;
}

TEST_F(QuadBatchTest, ADestroyedPictureTakesItsWaitingQuadsWithIt) {
  textures->add("gone.tga", 16, 16, 16, 16);
  Picture* gone = menu::createPicture("gone.tga", "", false);
  ASSERT_NE(gone, nullptr);
  glyx::QuadRecord q = quadAt(0, 0, 10, 10);
  menu::drawPicture(gone, q);
  delete gone;
  EXPECT_EQ(quadBatch().picture, nullptr);
  const size_t mark = control->calls.size();
  quadBatch().flush();
  EXPECT_TRUE(calls(mark, "DrawPrimitiveUP").empty());
}

TEST_F(QuadBatchTest, ColoursPackClampedToTheirRange) {
  struct Case {
    float r, g, b, a;
    uint32_t packed;
  } cases[] = {{1, 1, 1, 0.5f, 0x7FFFFFFFu},
               {0.2f, 0.4f, 0.6f, 1, 0xFF336699u},
               {2, -1, NAN, 1.5f, 0xFFFF0000u}};
  for (const Case& c : cases) EXPECT_EQ(menu::packColour(c.r, c.g, c.b, c.a), c.packed);
}

TEST_F(QuadBatchTest, GuiNumbersBecomeDeviceFactorsAndFunctions) {
  EXPECT_EQ(menu::deviceBlendFactor(7), D3DBLEND_SRCALPHA);
  EXPECT_EQ(menu::deviceBlendFactor(8), D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(menu::deviceBlendFactor(5), D3DBLEND_DESTCOLOR);
  EXPECT_EQ(menu::deviceBlendFactor(11), D3DBLEND_SRCALPHASAT);
  EXPECT_EQ(menu::deviceBlendFactor(0), D3DBLEND_ONE);
  EXPECT_EQ(menu::deviceCompareFunction(5), D3DCMP_NOTEQUAL);
  EXPECT_EQ(menu::deviceCompareFunction(6), D3DCMP_GREATER);
  EXPECT_EQ(menu::deviceCompareFunction(-1), D3DCMP_ALWAYS);
}

TEST_F(QuadBatchTest, UntexturedQuadsTakeTheVertexColourAlone) {
  glyx::QuadRecord q = quadAt(0, 0, 10, 10);
  q.alphaTestFunction = 6;
  q.alphaReference = 40;
  const size_t mark = control->calls.size();
  menu::drawPicture(nullptr, q);
  quadBatch().flush();
  EXPECT_EQ(quadBatch().texelOffsetU, 0);
  auto stage0 = calls(mark, "SetTextureStageState(0, ");
  EXPECT_NE(std::find(stage0.begin(), stage0.end(), "SetTextureStageState(0, 1, 2)"), stage0.end());  // SELECTARG1
  auto states = calls(mark, "SetRenderState(");
  for (const char* expected : {"SetRenderState(25, 5)", "SetRenderState(24, 40)", "SetRenderState(15, 1)"}) {
    EXPECT_NE(std::find(states.begin(), states.end(), expected), states.end()) << expected;
  }
}

TEST_F(QuadBatchTest, AFullBatchFlushesBeforeTheNextQuad) {
  glyx::QuadRecord q = quadAt(0, 0, 1, 1);
  const size_t mark = control->calls.size();
  for (int i = 0; i <= menu::QuadBatch::c_quadCapacity; ++i) menu::drawPicture(nullptr, q);
  EXPECT_EQ(calls(mark, "DrawPrimitiveUP"), (std::vector<std::string>{"DrawPrimitiveUP(4, 8192, 24)"}));
  EXPECT_EQ(quadBatch().vertexCount, 6);
}

}  // namespace
}  // namespace orka::tes2::test
