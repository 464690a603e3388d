// Particle systems on a device renderer whose translucency sorter records
// what it is handed.
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/Distributions.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/Random.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/geom/Wind.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RendererParts.h"
#include "tests/engine/geom/mesh/MeshTestSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

struct Handed {
  TranslucentItem* item;
  float key;
};

std::vector<Handed>& handed() {
  static std::vector<Handed> items;
  return items;
}

class RecordingSorter final : public ITranslucencySorter {
 public:
  int getBucketCount() override { return 1024; }
  void add(TranslucentItem* item, float key) override { handed().push_back({item, key}); }
  void draw(IRenderView*) override { handed().clear(); }
};

constexpr int32_t c_seed = 0x759dc150;

class ParticleTest : public geom::test::MeshTest {
 protected:
  void adjustAdapter() override {
    RendererPartFactories parts = rendererPartFactories();
    parts.sorter = [](IPCRenderer&) -> std::unique_ptr<ITranslucencySorter> {
      return std::make_unique<RecordingSorter>();
    };
    setRendererPartFactories(parts);
  }
  void SetUp() override {
    geom::test::MeshTest::SetUp();
    g_particlePool = createMemoryPool(c_particleBlock, c_particleBlock * 8);
    g_particleSystemGeometryPool = createMemoryPool(c_particleSystemGeometryBlock, c_particleSystemGeometryBlock * 2);
    handed().clear();
    clearNormalSpare();
    view = new RenderView();
    view->setFar(1000.0f);  // the camera at the origin looking down +z
    tmpl = new ParticleSystemTemplate();
  }
  void TearDown() override {
    if (sys) sys->release();
    if (tmpl) tmpl->release();
    view->release();
    for (IMemoryPool** pool : {&g_particlePool, &g_particleSystemGeometryPool}) {
      (*pool)->release();
      *pool = nullptr;
    }
    setWindSource(nullptr);
    geom::test::MeshTest::TearDown();
  }
  ParticleSystemGeometry* makeSystem() {
    IGeometry* g = tmpl->createGeometry();
    sys = g ? static_cast<ParticleSystemGeometry*>(g) : nullptr;
    return sys;
  }
  void nextFrame() {
    renderer->beginScene();
    renderer->endScene();
  }
  const SpriteElement* drawnSprite(size_t i) const { return static_cast<const SpriteElement*>(handed()[i].item); }

  RenderView* view = nullptr;
  ParticleSystemTemplate* tmpl = nullptr;
  ParticleSystemGeometry* sys = nullptr;
};

// The generator's first states from 0x759dc150 and their unit numbers
// ((s >> 8) * 2 + 2) / 2^24: 0x33447f9d -> 0.40052795, 0x4e89f7fa -> 0.61358547.
TEST(RandomDistribution, FirstSamplesOfEachKindFromTheFixedState) {
  struct Case {
    RandomDistribution d;
    float expected;
  };
  const Case cases[] = {
      {{CRD_NONE, 7.0f, 3.0f, false}, 7.0f},
      {{CRD_UNIFORM, 2.0f, 5.0f, false}, 3.2015839f},       // 2 + 0.40052795 x 3
      {{CRD_EXPONENTIAL, 2.0f, 100.0f, false}, 1.8299434f},  // -2 ln 0.40052795; 100 unused
      // a = -0.19894409, b = 0.22717094, s = 0.0911854, m = 7.2475712
      {{CRD_NORMAL, 0.0f, 1.0f, false}, -1.4418615f},
      {{CRD_UNIFORM, 2.0f, 5.0f, true}, -3.8407564f},  // sign draw 0.40 <= 0.5, then 2 + 0.61358547 x 3
      {{9, 1.0f, 2.0f, false}, 0.0f},
  };
  for (const Case& c : cases) {
    clearNormalSpare();
    Random random(c_seed);
    EXPECT_NEAR(c.d.draw(random), c.expected, 2e-6f) << c.d.kind;
  }
  Random random(c_seed);
  EXPECT_EQ(unitRandom(random), 0.40052795f);
  EXPECT_EQ(random.state(), 0x33447f9d);
}

TEST(RandomDistribution, NormalReturnsTheSpareEverySecondCall) {
  clearNormalSpare();
  Random random(c_seed);
  EXPECT_NEAR(RandomDistribution(CRD_NORMAL, 0.0f, 1.0f, false).sample(random), -1.4418615f, 2e-6f);
  const int32_t state = random.state();
  // The spare b x m = 1.6464376, whatever this call's parameters; no number drawn.
  EXPECT_NEAR(RandomDistribution(CRD_NORMAL, 10.0f, 2.0f, false).sample(random), 10.0f + 2.0f * 1.6464376f, 4e-6f);
  EXPECT_EQ(random.state(), state);
  RandomDistribution(CRD_NORMAL, 0.0f, 1.0f, false).sample(random);
  EXPECT_NE(random.state(), state);
}

TEST(RandomDistribution, ExactlyHalfGivesTheNegatedSample) {
  RandomDistribution d(CRD_NONE, 4.0f, 0.0f, true);
  Random half(0x5e3dabd0);  // its next state 0x3fffff00 gives exactly 0.5
  EXPECT_EQ(d.draw(half), -4.0f);
  Random above(c_seed);
  above.next();  // the next unit number is 0.61
  EXPECT_EQ(d.draw(above), 4.0f);
}

TEST(RandomDistribution, TextForms) {
  std::ostringstream out;
  RandomDistribution(CRD_UNIFORM, 0.5f, 2.0f, false).write(out);
  out << ' ';
  RandomDistribution().write(out);
  EXPECT_EQ(out.str(), "CRD_UNIFORM/0.5/2/0 CRD_NONE/1/0/0");

  RandomDistribution d(CRD_NORMAL, 9.0f, 8.0f, true);
  std::istringstream in("CRD_EXPONENTIAL/3/x");
  d.read(in);
  EXPECT_EQ(d, RandomDistribution(CRD_EXPONENTIAL, 3.0f, 8.0f, true));  // unread fields stay
  std::istringstream full("CRD_UNIFORM/1.5/2.5/1");
  d.read(full);
  EXPECT_EQ(d, RandomDistribution(CRD_UNIFORM, 1.5f, 2.5f, true));
}

TEST(OverTimeDistribution, PointsFillLinearlyAndHoldAfterTheLast) {
  OverTimeDistribution curve;
  EXPECT_EQ(curve.valueAt(42.5f), 1.0f);
  curve.set(30, 1.0f);
  curve.set(0, 0.0f);
  curve.set(60, 4.0f);
  EXPECT_EQ(curve.at(15), 0.5f);
  EXPECT_EQ(curve.at(45), 2.5f);
  EXPECT_EQ(curve.at(100), 4.0f);
  EXPECT_FLOAT_EQ(curve.valueAt(14.5f), 0.5f * (14.0f / 30.0f) + 0.5f * (15.0f / 30.0f));
  EXPECT_EQ(curve.valueAt(100.0f), 4.0f);
  std::ostringstream out;
  curve.write(out);
  EXPECT_EQ(out.str(), "0/0|30/1|60/4");
  OverTimeDistribution back;
  std::istringstream in(out.str());
  back.read(in);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(back.at(i), curve.at(i)) << i;

  OverTimeVec4Distribution colour(255.0f);
  colour.set(100, {255.0f, 255.0f, 255.0f, 0.0f});
  std::ostringstream text;
  colour.write(text);
  EXPECT_EQ(text.str(), "100/255/255/255/0");
  EXPECT_EQ(colour.valueAt(50.0f).w, 127.5f);
}

TEST_F(ParticleTest, EmitDrawsEachDistributionFromTheSharedGenerator) {
  ASSERT_NE(makeSystem(), nullptr);
  tmpl->size = {CRD_UNIFORM, 2.0f, 5.0f, false};
  tmpl->timeToLive = {CRD_NONE, 3.0f, 0.0f, false};
  globalRandom().setSeed(c_seed);
  sys->emit({1, 2, 3}, {0, 0, 0}, 0.0f);
  // Colour offset and XYSizeRatio are constants: size takes the first number.
  ASSERT_EQ(sys->getParticleCount(), 1);
  EXPECT_NEAR(sys->firstParticle()->size, 3.2015839f, 2e-6f);
  EXPECT_EQ(sys->firstParticle()->deathTime, 3.0);
  EXPECT_EQ(ParticleSystemGeometry::liveParticleCount(), 1);
}

TEST_F(ParticleTest, FirstUseFixesTheLifeToItsFirstValue) {
  tmpl->timeToLive = {CRD_UNIFORM, 1.0f, 3.0f, true};
  ASSERT_NE(makeSystem(), nullptr);
  EXPECT_EQ(tmpl->timeToLive, RandomDistribution(CRD_UNIFORM, 1.0f, 1.0f, false));
  for (int i = 0; i < 3; ++i) sys->emit({}, {}, 0.0f);
  for (const ParticleState* p = sys->firstParticle(); p; p = p->next) EXPECT_EQ(p->deathTime - p->birthTime, 1.0);
  // Set again after the first use, the range holds.
  tmpl->timeToLive = {CRD_UNIFORM, 1.0f, 3.0f, false};
  sys->emit({}, {}, 0.0f);
  EXPECT_GT(sys->firstParticle()->next->next->next->deathTime, 1.0);
}

TEST_F(ParticleTest, ANewParticleDoesNotAgeInItsFrameAndLifeZeroDiesThere) {
  ASSERT_NE(makeSystem(), nullptr);
  tmpl->timeToLive = {CRD_NONE, 2.0f, 0.0f, false};
  tmpl->colorRGBAOverTime.set(100, {255.0f, 255.0f, 255.0f, 0.0f});
  sys->emit({0, 0, 10}, {}, 0.0f);
  sys->update(1.5f);  // same frame: the particle is still at age 0
  sys->draw(view);
  ASSERT_EQ(handed().size(), 1u);
  EXPECT_EQ(drawnSprite(0)->colour >> 24, 255u);
  EXPECT_EQ(ParticleSystemGeometry::drawnParticleCount(), 1);

  tmpl->timeToLive = {CRD_NONE, 0.0f, 0.0f, false};
  sys->emit({0, 0, 10}, {}, 0.0f);
  EXPECT_EQ(sys->getParticleCount(), 2);
  sys->update(0.01f);
  EXPECT_EQ(sys->getParticleCount(), 1);

  nextFrame();
  sys->update(1.0f);  // the first particle is now half way
  handed().clear();
  sys->draw(view);
  ASSERT_EQ(handed().size(), 1u);
  EXPECT_EQ(drawnSprite(0)->colour >> 24, 127u);
  nextFrame();
  sys->update(1.0f);
  EXPECT_EQ(sys->getParticleCount(), 0);
  EXPECT_EQ(ParticleSystemGeometry::liveParticleCount(), 0);
}

TEST_F(ParticleTest, AlphaAboveEightIsDrawnAndChannelsStopAt255) {
  ASSERT_NE(makeSystem(), nullptr);
  struct Case {
    float alpha, offset;
    bool drawn;
    uint32_t colour;
  };
  const Case cases[] = {
      {8.0f, 0.0f, false, 0},
      {8.5f, 0.0f, true, 0x08646464u},
      {255.0f, 200.0f, true, 0xffffffffu},   // 100 + 200 = 300 draws as 255
      {255.0f, -150.0f, true, 0xff000000u},  // below 0 draws as 0
  };
  for (const Case& c : cases) {
    tmpl->colorRGBAOverTime.reset();
    tmpl->colorRGBAOverTime.set(0, {100.0f, 100.0f, 100.0f, c.alpha});
    tmpl->colorOffset = {CRD_NONE, c.offset, 0.0f, false};
    sys->emit({0, 0, 5}, {}, 0.0f);
    handed().clear();
    sys->draw(view);
    ASSERT_EQ(handed().size(), c.drawn ? 1u : 0u) << c.alpha;
    if (c.drawn) {
      EXPECT_EQ(drawnSprite(0)->colour, c.colour) << c.alpha << " " << c.offset;
    }
    nextFrame();
    sys->update(100.0f);
  }
}

TEST_F(ParticleTest, DrawSkipsParticlesBehindTheCameraAndSortsByDepth) {
  ASSERT_NE(makeSystem(), nullptr);
  sys->emit({0, 0, -5}, {}, 0.0f);
  sys->emit({0, 0, 250}, {}, 0.0f);
  sys->draw(view);
  ASSERT_EQ(handed().size(), 1u);
  // The renderer turns depth / far into a bucket: 1014 x 0.25 + 10.
  EXPECT_FLOAT_EQ(handed()[0].key, 1014.0f * 0.25f + 10.0f);
  EXPECT_EQ(drawnSprite(0)->material, &tmpl->getRenderRecord());
  EXPECT_EQ(tmpl->getRenderRecord().variant, 2u);
  tmpl->setUseUVRotation(true);
  EXPECT_EQ(tmpl->getRenderRecord().variant, 4u);
}

TEST_F(ParticleTest, GravityDragAndWindMoveParticlesAndTheBoxFollows) {
  ASSERT_NE(makeSystem(), nullptr);
  tmpl->drag = {CRD_NONE, 1.0f, 0.0f, false};
  tmpl->gravityModifier = {CRD_NONE, 0.0f, 0.0f, false};
  setWindSource([] { return Vec3(2.0f, 0.0f, 0.0f); });
  sys->emit({0, 0, 0}, {0, 0, 0}, 0.0f);
  nextFrame();
  sys->update(0.5f);
  // a = -(v - wind) = (2, 0, 0); dv = (1, 0, 0); x += (0 + 0.5) x 0.5.
  const ParticleState* p = sys->firstParticle();
  EXPECT_FLOAT_EQ(p->position.x, 0.25f);
  EXPECT_FLOAT_EQ(p->velocity.x, 1.0f);
  EXPECT_FLOAT_EQ(ParticleSystemGeometry::meanLiveParticleVelocity().x, 1.0f);
  // Size 1: the box is the point widened by half a size on every side.
  EXPECT_FLOAT_EQ(sys->getLocalTransform().at(3, 0), 0.25f);
  EXPECT_FLOAT_EQ(sys->getBoundingBox().max.x, 0.5f);
  EXPECT_FLOAT_EQ(sys->getBoundingRadius(), std::sqrt(0.75f));
}

TEST_F(ParticleTest, ReleasingTheTemplateEmptiesItsSystems) {
  ASSERT_NE(makeSystem(), nullptr);
  sys->emit({}, {}, 0.0f);
  EXPECT_EQ(ParticleSystemGeometry::liveSystemCount(), 1u);
  tmpl->release();
  tmpl = nullptr;
  EXPECT_EQ(sys->getParticleCount(), 0);
  EXPECT_EQ(sys->getTemplate(), nullptr);
  sys->emit({}, {}, 0.0f);
  sys->update(1.0f);
  sys->draw(view);
  EXPECT_EQ(sys->getParticleCount(), 0);
  sys->release();
  sys = nullptr;
  EXPECT_EQ(ParticleSystemGeometry::liveSystemCount(), 0u);
}

TEST_F(ParticleTest, AnimationStepsOnAFrameGridOncePerUpdate) {
  tmpl->setNumAnimationFrames(5);
  tmpl->animationSpeed = {CRD_NONE, 2.0f, 0.0f, false};
  tmpl->initAnimationFrame = {CRD_NONE, 0.0f, 0.0f, false};
  tmpl->rotationSpeed = {CRD_NONE, 90.0f, 0.0f, false};
  tmpl->initRotation = {CRD_NONE, 0.0f, 0.0f, false};
  ASSERT_NE(makeSystem(), nullptr);
  EXPECT_TRUE(tmpl->isAnimated() && tmpl->hasFrameGrid());
  sys->emit({0, 0, 10}, {}, 0.0f);
  nextFrame();
  sys->update(0.5f);
  for (int i = 0; i < 2; ++i) sys->draw(view);  // the second draw has no step left
  const SpriteElement& sprite = sys->firstParticle()->sprite;
  EXPECT_EQ(sprite.cellsPerSide, 3u);  // 2 whole, and 5 is not a multiple of 2
  EXPECT_FLOAT_EQ(sprite.cellSize, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(sprite.phase, 2.0f * 0.5f / 5.0f);
  EXPECT_FLOAT_EQ(sprite.angle, 0.017453294f * 45.0f);
}

TEST_F(ParticleTest, TexturesLoadBelowTheTextureFolderAndAFailedLoadKeepsTheName) {
  writeFile("texture/smoke.tga", orka::tes2::test::tgaHeader(2, 2, 2, 32, 0) + std::string(16, char(200)));
  tmpl->setTexture("smoke");
  EXPECT_TRUE(tmpl->isTextureLoaded());
  EXPECT_EQ(tmpl->getTexture(), "smoke");
  ASSERT_NE(tmpl->getTextureObject(), nullptr);
  EXPECT_EQ(tmpl->getRenderRecord().texture, tmpl->getTextureObject());
  ITextureManager* manager = gTextureManager;
  gTextureManager = nullptr;
  tmpl->setTexture("fire");
  gTextureManager = manager;
  EXPECT_EQ(tmpl->getTexture(), "smoke");
  EXPECT_EQ(tmpl->getTextureObject(), nullptr);
}

TEST_F(ParticleTest, TheRegistryMakesTheTemplate) {
  IBase* object = g_classManager->createInstance(CLSID_ParticleSystemTemplate, IID_IGeometryTemplate, nullptr);
  ASSERT_NE(object, nullptr);
  auto* made = static_cast<IGeometryTemplate*>(object);
  EXPECT_EQ(made->getClassId(), 0x08855400u);
  made->release();
}

}  // namespace
