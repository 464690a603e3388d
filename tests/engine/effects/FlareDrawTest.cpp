// The flare renderer on the headless device: its shader, textures and draw.
#include <gtest/gtest.h>

#include "EffectsDrawSupport.h"
#include "engine/effects/FlareRenderer.h"
#include "engine/effects/LensFlare.h"
#include "engine/effects/LensFlareObject.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::effects::test {
namespace {

using world::IObject;

class FlareDrawTest : public EffectsDrawTest {
 protected:
  void TearDown() override {
    for (IObject* object : m_objects) object->release();
    lensFlareEnabled() = true;
    EffectsDrawTest::TearDown();
  }
  LensFlare* flareTemplate(const std::string& name, int flares, int coronas) {
    run("ObjectTemplate.create LensFlare " + name + "\nObjectTemplate.setLensFlareCount " + std::to_string(flares) +
        "\nObjectTemplate.setCoronaCount " + std::to_string(coronas) + "\nObjectTemplate.initLensFlares\n");
    return static_cast<LensFlare*>(findTemplate(name));
  }
  LensFlareObject* object(LensFlare* t, const std::string& name) {
    IObject* made = t->createObject();
    if (!made) return nullptr;
    m_objects.push_back(made);
    made->setName(name);
    return static_cast<LensFlareObject*>(made);
  }
  // The device calls of one draw inside a scene.
  std::vector<std::string> drawCalls(FlareRenderer* flareRenderer) {
    renderer->beginScene();
    const size_t from = mark();
    const uint32_t depth = RenderStateCache::getDepth();
    flareRenderer->draw(nullptr, 0);
    EXPECT_EQ(RenderStateCache::getDepth(), depth);
    std::vector<std::string> calls = callsSince(from, {""});
    renderer->endScene();
    return calls;
  }

 private:
  std::vector<IObject*> m_objects;
};

TEST_F(FlareDrawTest, TheSunsQuadsButTheLastDrawWithAdditiveBlending) {
  writeTexture("texture/sun.tga");
  LensFlare* t = flareTemplate("f", 2, 1);
  run("ObjectTemplate.setFlareTexture sun 0\n");
  LensFlareObject* sun = object(t, "SUN");
  ASSERT_NE(sun, nullptr);
  FlareRenderer* flares = sun->flareRenderer();
  ASSERT_NE(flares, nullptr);
  ASSERT_NE(flares->vertexShader(), nullptr);
  EXPECT_EQ(flares->vertexShader()->getFunctionTokens().empty(), false);
  EXPECT_EQ(flares->vertices().size(), 12u);
  for (const FlareVertex& v : flares->vertices()) EXPECT_EQ(v.color, 0u);

  const std::string shader = "SetVertexShader(0x" + [&] {
    char text[16];
    std::snprintf(text, sizeof text, "%x", flares->vertexShader()->getHandle());
    return std::string(text);
  }() + ")";
  const std::vector<std::string> calls = drawCalls(flares);
  ASSERT_EQ(calls.size(), 10u);
  // The sun's texture on stage 0 for the first quad, none for the second.
  EXPECT_EQ(calls[6].rfind("SetTexture(0, #", 0), 0u) << calls[6];
  const std::vector<std::string> expected = {
      "SetRenderState(27, 1)",                           // alpha blending
      "SetRenderState(19, 5)", "SetRenderState(20, 2)",  // source alpha, one
      "SetRenderState(15, 1)",                           // alpha test
      "SetRenderState(14, 0)",                           // no depth writes
      shader, calls[6],
      "DrawPrimitiveUP(4, 1, 40)",  // type 7 is a triangle list; 40-byte vertices (0x12441)
      "SetTexture(0, null)", "DrawPrimitiveUP(4, 1, 40)"};
  EXPECT_EQ(calls, expected);
  // The closed block gives the states back at the next apply.
  renderer->beginScene();
  const size_t from = mark();
  RenderStateCache::applyStates();
  renderer->endScene();
  const auto restored = callsSince(from, {"SetRenderState(27", "SetRenderState(14"});
  EXPECT_EQ(restored, (std::vector<std::string>{"SetRenderState(27, 0)", "SetRenderState(14, 1)"}));
}

TEST_F(FlareDrawTest, NotTheSunOrSwitchedOffDrawsNothing) {
  LensFlare* t = flareTemplate("f", 3, 0);
  LensFlareObject* moon = object(t, "moon");
  ASSERT_NE(moon, nullptr);
  std::vector<std::string> calls = drawCalls(moon->flareRenderer());
  for (const std::string& call : calls) EXPECT_EQ(call.rfind("Draw", 0), std::string::npos) << call;

  // The template's sun flag makes any name the sun.
  run("ObjectTemplate.setIsSun 1\n");
  LensFlareObject* marked = object(t, "moon");
  calls = drawCalls(marked->flareRenderer());
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Draw", 0) == 0; }), 2);

  run("lensFlare.enable 0\n");
  EXPECT_TRUE(drawCalls(marked->flareRenderer()).empty());
}

TEST_F(FlareDrawTest, TexturesLoadUnderTheTextureFolderUnlessTheNameIsTheCurrentOne) {
  writeTexture("texture/sun.tga");
  writeTexture("texture/Flare0.tga");
  LensFlare* t = flareTemplate("f", 1, 1);
  LensFlareSprite* first = t->sprites()[0].get();
  run("ObjectTemplate.setFlareTexture Flare0 0\n");
  EXPECT_EQ(first->texture, nullptr);
  EXPECT_EQ(first->textureName, "flare0");
  run("ObjectTemplate.setFlareTexture sun 0\n");
  ASSERT_NE(first->texture, nullptr);
  EXPECT_EQ(first->textureName, "sun");
  // A texture that cannot be had still records the name.
  run("ObjectTemplate.setCoronaTexture missing 0\n");
  EXPECT_EQ(t->sprites()[1]->texture, nullptr);
  EXPECT_EQ(t->sprites()[1]->textureName, "missing");
}

TEST_F(FlareDrawTest, AMissingShaderIsReportedAndTheRendererStillWorks) {
  writeFile("Shaders/FlareShader.vs", "vs.1.1\nbroken\n");
  LensFlare* t = flareTemplate("f", 2, 0);
  tes2::test::LogCapture log;
  LensFlareObject* sun = object(t, "sun");
  ASSERT_NE(sun->flareRenderer(), nullptr);
  EXPECT_EQ(sun->flareRenderer()->vertexShader(), nullptr);
  const auto texts = log.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Error loading: Shaders/FlareShader vertex shader"), texts.end());
  const auto calls = drawCalls(sun->flareRenderer());
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Draw", 0) == 0; }), 1);
  EXPECT_EQ(sun->flareRenderer()->getRadius(), 100.0f);
  sun->flareRenderer()->resetBounds();
  EXPECT_EQ(sun->flareRenderer()->getBoundingBox().max, Vec3(100.0f, 100.0f, 100.0f));
  EXPECT_EQ(sun->flareRenderer()->queryInterface(IID_IGeometryDrawable), sun->flareRenderer());
}

}  // namespace
}  // namespace orka::tes2::effects::test
