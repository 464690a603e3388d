// Shadow textures with a test terrain and test objects on the headless device.
#include <cmath>
#include <cstdio>
#include <memory>

#include "RendererFixture.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/ShadowTextures.h"

namespace orka::tes2::test {

namespace {

struct TestGeometry : IShadowGeometry {
  bool skinned = false;
  uint32_t kind = 1;
  int draws = 0;
  IDrawContext* lastContext = nullptr;
  bool isSkinned() override { return skinned; }
  uint32_t getTemplateKind() override { return kind; }
  void setWorldMatrix(const Mat4&) override {}
  void draw(IRenderView*, IDrawContext* context) override {
    ++draws;
    lastContext = context;
  }
};

struct TestObject : IShadowObject {
  uint32_t id = 0;
  Vec3 position;
  float radius = 1.0f;
  Mat4 transform;
  uint32_t flags = OFVisible | OFShadowCaster | OFRoot;
  uint8_t shadowAlpha = 255;
  int updates = 0;
  TestGeometry geometry;
  TestObject* child = nullptr;
  TestObject* sibling = nullptr;
  uint32_t getId() override { return id; }
  Vec3 getPosition() override { return position; }
  bool hasWorldObjectView() override { return true; }
  float getRadius() override { return radius; }
  const Mat4& getTransform() override { return transform; }
  uint32_t getFlags() override { return flags; }
  void setFlags(uint32_t set, uint32_t clear) override { flags = (flags & ~clear) | set; }
  void update() override { ++updates; }
  IShadowObject* getFirstChild() override { return child; }
  IShadowObject* getNextSibling() override { return sibling; }
  IShadowGeometry* getGeometry() override { return &geometry; }
  uint8_t getShadowAlpha() override { return shadowAlpha; }
};

struct TestObjects : IShadowObjectSource {
  std::vector<TestObject*> objects;
  uint32_t lastMask = 0;
  float lastRadius = 0;
  void getObjectsInSphere(const Vec3&, float radius, std::vector<IShadowObject*>& out, uint32_t mask) override {
    lastMask = mask;
    lastRadius = radius;
    for (TestObject* o : objects) out.push_back(o);
  }
};

// Flat ground at height 0; two patches under every shadow; each draw notes
// the shadow colour then on the device.
struct TestTerrain : IShadowTerrain {
  std::shared_ptr<d3d8::HeadlessControl> control;
  std::vector<std::vector<uint32_t>> drawnPatches;
  std::vector<std::string> factors;
  std::vector<std::string> viewports;
  bool patches = true;
  float getHeight(float, float) override { return 0.0f; }
  void collectShadowPatches(IRenderView*, ShadowTextureEntry& entry) override {
    if (patches) entry.patches = {7, 3};
  }
  void drawShadowPatches(const std::vector<uint32_t>& list, IRenderView*, int) override {
    drawnPatches.push_back(list);
    std::string factor, viewport;
    for (const std::string& c : control->calls) {
      if (c.rfind("SetRenderState(60, ", 0) == 0) factor = c;
      if (c.rfind("SetViewport(", 0) == 0) viewport = c;
    }
    factors.push_back(factor);
    viewports.push_back(viewport);
  }
};

class ShadowTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    ASSERT_TRUE(start());
    renderer->beginScene();
    terrain.control = control;
    shadows = std::make_unique<ShadowTextures>(&source);
    shadows->setLightDirection(Vec3(0, 1, 0.5f));
  }
  void TearDown() override {
    shadows.reset();
    renderer->endScene();
    RendererTest::TearDown();
  }
  void place(TestObject& o, uint32_t id, const Vec3& position) {
    o.id = id;
    o.position = position;
    source.objects.push_back(&o);
  }

  TestObjects source;
  TestTerrain terrain;
  RenderView view;
  std::unique_ptr<ShadowTextures> shadows;
};

TEST_F(ShadowTest, FirstCastersInQueryOrderTakeTheEntries) {
  shadows->setCount(4);
  TestObject objects[6];
  for (uint32_t i = 0; i < 6; ++i) place(objects[i], 10 + i, Vec3(float(i), 0, 5));
  shadows->update(&terrain, &view);
  EXPECT_EQ(source.lastMask, 0x2000082u);
  EXPECT_EQ(source.lastRadius, 50.0f);
  for (uint32_t e = 0; e < 4; ++e) {
    EXPECT_EQ(shadows->entry(e).casterId, 10 + e);
    EXPECT_TRUE(shadows->entry(e).used);
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(objects[i].geometry.draws, i < 4 ? 1 : 0) << i;
  EXPECT_EQ(terrain.drawnPatches.size(), 4u);
  EXPECT_EQ(terrain.drawnPatches[0], (std::vector<uint32_t>{3, 7}));  // sorted
  EXPECT_EQ(shadows->takeDrawnCount(), 4u);
  EXPECT_EQ(shadows->takeDrawnCount(), 0u);
  EXPECT_EQ(shadows->renderedCount(), 4u);
  // The shadow pass's context is what the geometry sees.
  IDrawContext* context = objects[0].geometry.lastContext;
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->getContextId(), 0xdf868dfbu);
  EXPECT_EQ(context->getContextKind(), 0xebbb18fbu);
  EXPECT_EQ(context->getContextFlags(), 0u);
}

TEST_F(ShadowTest, StrengthFallsWithHeightAboveTheGround) {
  shadows->setCount(3);
  TestObject ground, five, high;
  place(ground, 1, Vec3(0, 0, 5));
  place(five, 2, Vec3(2, 5, 5));
  place(high, 3, Vec3(4, 10.5f, 5));
  shadows->update(&terrain, &view);
  EXPECT_EQ(shadows->entry(0).strength, 255u);
  EXPECT_EQ(shadows->entry(1).strength, 127u);
  EXPECT_FALSE(shadows->entry(2).used);
  EXPECT_EQ(high.geometry.draws, 0);
  // Colour = strength x shadow colour, alpha = strength at full fade.
  EXPECT_EQ(terrain.factors, (std::vector<std::string>{"SetRenderState(60, 4294967295)", "SetRenderState(60, 2139062143)"}));
}

// The ground under a shadow is drawn through the part of the viewport its
// square can cover; one off the screen or behind the eye is not drawn, one
// round the eye through the whole viewport, which is the device's again
// afterwards.
TEST_F(ShadowTest, EachShadowsGroundIsDrawnOnlyWhereItsSquareCanShow) {
  shadows->setCount(4);
  TestObject ahead, aside, behind, around;
  place(ahead, 1, Vec3(0, 0, 20));
  place(aside, 2, Vec3(300, 0, 20));
  place(behind, 3, Vec3(0, 0, -20));
  place(around, 4, Vec3(0, 0, -0.5f));
  uint32_t x = 0, y = 0, width = 0, height = 0;
  renderer->getViewport(&x, &y, &width, &height);
  ASSERT_GT(width, 100u);
  const std::string whole = "SetViewport(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                            std::to_string(width) + ", " + std::to_string(height) + ", ";
  control->calls.clear();
  shadows->update(&terrain, &view);
  ASSERT_EQ(terrain.viewports.size(), 2u);
  // The one ahead: a part round the middle of the picture, smaller than it.
  unsigned px = 0, py = 0, pw = 0, ph = 0;
  ASSERT_EQ(std::sscanf(terrain.viewports[0].c_str(), "SetViewport(%u, %u, %u, %u", &px, &py, &pw, &ph), 4)
      << terrain.viewports[0];
  EXPECT_LT(pw, width / 2);
  EXPECT_LT(ph, height / 2);
  EXPECT_LT(px, x + width / 2);
  EXPECT_GT(px + pw, x + width / 2);
  EXPECT_LT(py, y + height / 2);
  EXPECT_GT(py + ph, y + height / 2);
  EXPECT_EQ(terrain.viewports[1].rfind(whole, 0), 0u) << terrain.viewports[1];
  std::string last;
  for (const std::string& c : control->calls)
    if (c.rfind("SetViewport(", 0) == 0) last = c;
  EXPECT_EQ(last.rfind(whole, 0), 0u) << last;
}

TEST_F(ShadowTest, ShadowColourAndObjectAlphaScaleTheFactor) {
  shadows->setCount(1);
  shadows->setColor(Vec4(1.0f, 0.5f, 0.0f, 0.5f));
  EXPECT_EQ(shadows->getColor(), Vec4(1.0f, 0.5f, 0.0f, 0.5f));
  TestObject o;
  o.shadowAlpha = 128;
  place(o, 1, Vec3(0, 0, 5));
  shadows->update(&terrain, &view);
  // 255 x (128 / 255) x 0.5 = 64 alpha; red 255, green 127, blue 0.
  ASSERT_EQ(terrain.factors.size(), 1u);
  EXPECT_EQ(terrain.factors[0], "SetRenderState(60, " + std::to_string(0x40FF7F00u) + ")");
}

TEST_F(ShadowTest, LightAlwaysComesFromHighAbove) {
  shadows->setLightDirection(Vec3(1, 0, 0));
  const Vec3 light = shadows->lightDirection();
  EXPECT_NEAR(light.x, 0.591f, 0.001f);
  EXPECT_NEAR(light.y, 0.807f, 0.001f);
  EXPECT_EQ(light.z, 0.0f);
  shadows->setLightDirection(Vec3(0, 0.9f, 0));
  EXPECT_EQ(shadows->lightDirection(), Vec3(0, 0.9f, 0));  // high enough: kept
}

// The shadow's camera stands above the caster on the side of the light,
// looking at it, also with the sun straight overhead (where the usual up is
// the view direction itself).
TEST_F(ShadowTest, TheShadowCameraLooksAtTheCasterFromTheLight) {
  shadows->setCount(1);
  TestObject caster;
  place(caster, 1, Vec3(3, 0, 5));
  for (const Vec3& light : {Vec3(0, 0.8f, -0.6f), Vec3(0, 1, 0)}) {
    shadows->setLightDirection(light);
    caster.position.x += 1.0f;  // moved: drawn again
    shadows->update(&terrain, &view);
    const Mat4& camera = shadows->entry(0).view->getCameraMatrix();
    const Vec3 eye = caster.position + shadows->lightDirection() * 2.04f;
    EXPECT_NEAR((camera.row(3) - eye).lengthSquared(), 0.0f, 1e-6f) << light.z;
    const Vec3 forward = camera.row(2);
    const Vec3 toward = shadows->lightDirection() * -1.0f;
    EXPECT_NEAR((forward - toward).lengthSquared(), 0.0f, 1e-5f) << light.z;
  }
}

TEST_F(ShadowTest, StillCasterRendersOnceThenIsOnlyProjected) {
  shadows->setCount(2);
  TestObject still, skinned;
  place(still, 1, Vec3(0, 0, 5));
  place(skinned, 2, Vec3(3, 0, 5));
  skinned.geometry.skinned = true;
  size_t mark = control->calls.size();
  shadows->update(&terrain, &view);
  EXPECT_EQ(callsSince(mark, {"SetRenderTarget"}).size(), 3u);  // two textures, then the back buffer
  for (int frame = 0; frame < 2; ++frame) shadows->update(&terrain, &view);
  EXPECT_EQ(still.geometry.draws, 1);
  EXPECT_EQ(skinned.geometry.draws, 3);  // animated: every frame
  EXPECT_EQ(skinned.updates, 3);
  EXPECT_TRUE(skinned.flags & OFSkinnedShadow);
  EXPECT_EQ(terrain.drawnPatches.size(), 6u);  // both projected every frame
  still.position.x += 0.02f;  // within 0.03: still
  shadows->update(&terrain, &view);
  EXPECT_EQ(still.geometry.draws, 1);
  still.position.x += 0.05f;
  shadows->update(&terrain, &view);
  EXPECT_EQ(still.geometry.draws, 2);
}

TEST_F(ShadowTest, PartsOfTheCasterAndItsChildren) {
  shadows->setCount(1);
  TestObject caster, child, disabled, excluded, rootSibling;
  place(caster, 1, Vec3(0, 0, 5));
  caster.child = &child;
  child.sibling = &disabled;
  disabled.sibling = &excluded;
  disabled.flags |= OFDisabled;
  excluded.geometry.kind = c_noShadowTemplateKind;
  caster.sibling = &rootSibling;  // another root: not part of this caster
  shadows->update(&terrain, &view);
  EXPECT_EQ(caster.geometry.draws, 1);
  EXPECT_EQ(child.geometry.draws, 1);
  EXPECT_EQ(disabled.geometry.draws, 0);
  EXPECT_EQ(excluded.geometry.draws, 0);
  EXPECT_EQ(rootSibling.geometry.draws, 0);
  EXPECT_EQ(shadows->entry(0).parts.size(), 2u);
}

TEST_F(ShadowTest, NoPatchesNoShadowAndNoObjectsNoWork) {
  shadows->setCount(1);
  size_t mark = control->calls.size();
  shadows->update(&terrain, &view);  // nothing in range
  EXPECT_TRUE(callsSince(mark, {""}).empty());
  TestObject o;
  place(o, 1, Vec3(0, 0, 5));
  terrain.patches = false;
  shadows->update(&terrain, &view);
  EXPECT_FALSE(shadows->entry(0).used);
  EXPECT_TRUE(terrain.drawnPatches.empty());
}

TEST_F(ShadowTest, ReleaseReportsTexturesStillHeld) {
  shadows->setCount(2);
  EXPECT_EQ(shadows->count(), 2u);
  ITexture* held = shadows->entry(1).texture;
  held->addRef();
  shadows->releaseAll();
  EXPECT_EQ(countLog("shadowTexture release error:1"), 1);
  EXPECT_EQ(shadows->count(), 0u);
  held->release();
  shadows->setCount(1);  // a pool can be made again
  EXPECT_NE(shadows->entry(0).texture, nullptr);
  EXPECT_EQ(shadows->entry(0).view->getProjectionType(), 1);
}

}  // namespace

}  // namespace orka::tes2::test
