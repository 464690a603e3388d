// The cached device-state setters, the light conversion and the vertical-axis
// rotation, on the headless device's call record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/DeviceLight.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace orka::ks {
namespace {

using namespace orka::tes2;

class DeviceStateSetters : public ::testing::Test {
 protected:
  void SetUp() override {
    control = d3d8::installHeadlessDirect3D();
    gameDisplay().setDeviceLost(false);
    renderer = new PCDX8Renderer();
    ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
    RenderStateCache::init();
  }
  void TearDown() override {
    renderer->release();
    setGameDisplay(nullptr);
    setRendererPartFactories({});
    d3d8::setDirect3DBackend(nullptr);
  }
  // The device calls a step makes, and what it answered.
  std::vector<std::string> callsOf(const std::function<bool()>& step, bool& changed) {
    const size_t mark = control->calls.size();
    changed = step();
    return control->callsFrom(mark);
  }

  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(DeviceStateSetters, CallTheDeviceOnlyOnAChangeWithEveryStateOfTheSetter) {
  // Each setter is first put to a known value; then every step gives its calls.
  struct Step {
    std::function<bool()> call;
    bool changed;
    Lines lines;
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"address modes",
       [] { rend::setTextureAddressMode(1, 1, 1, 1); },
       {{[] { return rend::setTextureAddressMode(1, 2, 3, 4); }, true,
         {"SetTextureStageState(1, 13, 2)", "SetTextureStageState(1, 14, 3)", "SetTextureStageState(1, 25, 4)"}},
        {[] { return rend::setTextureAddressMode(1, 2, 3, 4); }, false, {}},
        // Only W differs: all three go again.
        {[] { return rend::setTextureAddressMode(1, 2, 3, 1); }, true,
         {"SetTextureStageState(1, 13, 2)", "SetTextureStageState(1, 14, 3)", "SetTextureStageState(1, 25, 1)"}}}},
      {"mip-map bias",
       [] { rend::setMipMapLodBias(0, 0.0f); },
       {{[] { return rend::setMipMapLodBias(0, -10000.0f); }, true, {"SetTextureStageState(0, 19, 3323740160)"}},
        {[] { return rend::setMipMapLodBias(0, 0.0f); }, true, {"SetTextureStageState(0, 19, 0)"}},
        {[] { return rend::setMipMapLodBias(0, 0.0f); }, false, {}}}},
      {"vertex fog",
       [] { rend::setVertexFogMode(0, false); },
       {{[] { return rend::setVertexFogMode(3, true); }, true,
         {"SetRenderState(35, 0)", "SetRenderState(140, 3)", "SetRenderState(48, 1)"}},
        {[] { return rend::setVertexFogMode(3, true); }, false, {}},
        {[] { return rend::setVertexFogMode(3, false); }, true,
         {"SetRenderState(35, 0)", "SetRenderState(140, 3)", "SetRenderState(48, 0)"}}}},
      {"light switch",
       [] { rend::setLightEnabled(2, false); },
       {{[] { return rend::setLightEnabled(2, true); }, true, {"LightEnable(2, 1)"}},
        {[] { return rend::setLightEnabled(2, true); }, false, {}},
        {[] { return rend::setLightEnabled(8, true); }, false, {}}}},  // no such light: refused
      {"lighting",
       [] { rend::setLightingEnabled(false); },
       {{[] { return rend::setLightingEnabled(true); }, true, {"SetRenderState(137, 1)"}},
        {[] { return rend::setLightingEnabled(true); }, false, {}}}},
      {"colour writes",
       [] { rend::setColorWriteMask(15); },
       {{[] { return rend::setColorWriteMask(7); }, true, {"SetRenderState(168, 7)"}},
        {[] { return rend::setColorWriteMask(7); }, false, {}}}},
  };
  for (const Case& c : cases) {
    c.prepare();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      bool changed = false;
      EXPECT_EQ(callsOf(c.steps[i].call, changed), c.steps[i].lines) << c.name << " step " << i;
      EXPECT_EQ(changed, c.steps[i].changed) << c.name << " step " << i;
    }
  }
}

TEST(DeviceLight, FieldsFollowTheLightType) {
  LightRecord spot;
  spot.type = LTSpot;
  spot.position = {1, 2, 3};
  spot.direction = {0, -1, 0};
  spot.diffuseColor = {0.1f, 0.2f, 0.3f};
  spot.specularColor = {0.4f, 0.5f, 0.6f};
  spot.ambientColor = {0.7f, 0.8f, 0.9f};
  spot.range = 50;
  spot.falloff = 1.5f;
  spot.attenuation0 = 0.25f;
  spot.attenuation1 = 0.5f;
  spot.attenuation2 = 0.75f;
  spot.theta = 0.3f;
  spot.phi = 0.6f;

  const auto convert = [](const LightRecord& record) {
    d3d8::D3DLIGHT8 light;
    std::memset(&light, 0, sizeof light);
    toDeviceLight(record, light);
    return light;
  };
  const d3d8::D3DLIGHT8 s = convert(spot);
  EXPECT_EQ(s.Type, 2u);
  EXPECT_FLOAT_EQ(s.Diffuse.r, 0.1f);
  EXPECT_FLOAT_EQ(s.Diffuse.b, 0.3f);
  EXPECT_FLOAT_EQ(s.Specular.g, 0.5f);
  EXPECT_FLOAT_EQ(s.Ambient.b, 0.9f);
  EXPECT_EQ(s.Position.x, 1.0f);
  EXPECT_EQ(s.Position.z, 3.0f);
  EXPECT_EQ(s.Direction.y, -1.0f);
  EXPECT_EQ(s.Range, 50.0f);
  EXPECT_EQ(s.Falloff, 1.5f);
  EXPECT_EQ(s.Attenuation0, 0.25f);
  EXPECT_EQ(s.Attenuation1, 0.5f);
  EXPECT_EQ(s.Attenuation2, 0.75f);
  EXPECT_EQ(s.Theta, 0.3f);
  EXPECT_EQ(s.Phi, 0.6f);

  // A point light has no direction or cone; a directional one only its direction.
  LightRecord point = spot;
  point.type = LTPoint;
  const d3d8::D3DLIGHT8 p = convert(point);
  EXPECT_EQ(p.Type, 1u);
  EXPECT_EQ(p.Position.y, 2.0f);
  EXPECT_EQ(p.Attenuation2, 0.75f);
  EXPECT_EQ(p.Direction.y, 0.0f);
  EXPECT_EQ(p.Theta, 0.0f);

  LightRecord sun = spot;
  sun.type = LTDirectional;
  const d3d8::D3DLIGHT8 d = convert(sun);
  EXPECT_EQ(d.Type, 3u);
  EXPECT_EQ(d.Direction.y, -1.0f);
  EXPECT_EQ(d.Position.x, 0.0f);
  EXPECT_EQ(d.Range, 0.0f);

  // An unknown type keeps only the colours.
  for (int32_t type : {3, -1}) {
    LightRecord odd = spot;
    odd.type = type;
    const d3d8::D3DLIGHT8 o = convert(odd);
    EXPECT_EQ(o.Type, 0u) << type;
    EXPECT_FLOAT_EQ(o.Diffuse.g, 0.2f) << type;
    EXPECT_EQ(o.Direction.y, 0.0f) << type;
    EXPECT_EQ(o.Range, 0.0f) << type;
  }
}

TEST(RotationY, TurnsAboutTheVerticalAxis) {
  Mat4 m;
  m.setRow(3, {5, 6, 7}, 1.0f);
  m.setRotationY(90.0f);
  const Vec3 x = m.transformPoint({1, 0, 0});
  EXPECT_NEAR(x.x, 0.0f, 1e-6);
  EXPECT_NEAR(x.y, 0.0f, 1e-6);
  EXPECT_NEAR(x.z, -1.0f, 1e-6);
  // The rest of the matrix is the identity: no translation is kept.
  EXPECT_EQ(m.row(3), Vec3(0, 0, 0));
  EXPECT_EQ(m.row(1), Vec3(0, 1, 0));
  const Vec3 z = m.transformPoint({0, 0, 1});
  EXPECT_NEAR(z.x, 1.0f, 1e-6);
  EXPECT_NEAR(z.z, 0.0f, 1e-6);
}

}  // namespace
}  // namespace orka::ks
