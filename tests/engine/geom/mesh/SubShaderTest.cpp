// The StandardMesh sub-shaders built from ".tsh" text, and the device calls
// of a frame of standard meshes (golden record).
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "MeshTestSupport.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshSubShaderBuilder.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/ShaderManager.h"
#include "platform/d3d8/D3D8.h"
#include "tests/common/BuildPaths.h"

namespace orka::tes2::geom::test {
namespace {

// The golden folder the build names; without one, the test's own folder.
std::string meshGoldenDir() { return ::orka::test::hasBuildPath("MESH_GOLDEN_DIR") ? MESH_GOLDEN_DIR : "."; }

constexpr uint32_t c_zWrite = 14;

class SubShaderTest : public MeshTest {
 protected:
  StandardMeshSubShader* shader(const std::string& name) {
    IShader* s = shaders->getShader(name);
    auto* sub = dynamic_cast<StandardMeshSubShader*>(s);
    if (!sub && s) s->release();
    if (sub) held.push_back(sub);
    return sub;
  }
  void TearDown() override {
    for (IShader* s : held) s->release();
    MeshTest::TearDown();
  }
  std::vector<IShader*> held;
};

TEST_F(SubShaderTest, SettingsFromShaderText) {
  writeFile("StandardMesh/s.tsh",
            "subshader \"half\" \"StandardMesh\" { transparent 0.5; }\n"
            "subshader \"one\" \"StandardMesh\" { transparent 1; alphaTestRef 0.5; twosided true; }\n"
            "subshader \"blend\" \"StandardMesh\" { transparent true; blendSrc \"One\"; blendDest \"nothing\"; }\n"
            "subshader \"a\" \"StandardMesh\" { materialDiffuse 1 0.5 0.5; materialSpecularPower 20; }\n"
            "subshader \"b\" \"StandardMesh\" { materialDiffuse 1 0.5 0.5; depthWrite false; }\n"
            "subshader \"c\" \"StandardMesh\" { materialDiffuse 0.5 0.5 0.5; }\n"
            "subshader \"unlit\" \"StandardMesh\" { lighting false; materialDiffuse 0 0 0; }\n");
  StandardMeshSubShader* half = shader("StandardMesh/s/half");
  StandardMeshSubShader* one = shader("StandardMesh/s/one");
  StandardMeshSubShader* blend = shader("StandardMesh/s/blend");
  ASSERT_TRUE(half && one && blend);
  EXPECT_FALSE(half->transparent);
  EXPECT_TRUE(one->transparent);
  EXPECT_TRUE(one->twoSided);
  EXPECT_EQ(one->alphaReference, 128u);  // 127.5 goes to the even neighbour
  EXPECT_EQ(blend->blendSource, 2u);
  EXPECT_EQ(blend->blendDestination, 6u);  // an unknown name keeps the default

  // Equal lighting shares one material; lighting off has none.
  StandardMeshSubShader* a = shader("StandardMesh/s/a");
  StandardMeshSubShader* b = shader("StandardMesh/s/b");
  StandardMeshSubShader* c = shader("StandardMesh/s/c");
  StandardMeshSubShader* unlit = shader("StandardMesh/s/unlit");
  ASSERT_TRUE(a && b && c && unlit);
  EXPECT_EQ(a->materialIndex, b->materialIndex);
  EXPECT_NE(a->materialIndex, c->materialIndex);
  EXPECT_EQ(unlit->materialIndex, -1);
  EXPECT_FALSE(b->depthWrite);

  // Flags read integers 0 and 1 only, floats 0.0 and 1.0 only.
  const struct {
    int kind;
    float value;
    bool expected;
  } flags[] = {{2, 1, true}, {2, 0, false}, {2, 2, false}, {1, 1.0f, true}, {1, 0.5f, false}, {0, 0, false}};
  for (const auto& f : flags) {
    builder->beginSubShader("x", "x");
    if (f.kind == 2) builder->setInteger("Transparent", int(f.value));
    if (f.kind == 1) builder->setFloat("transparent", f.value);
    if (f.kind == 0) builder->setString("transparent", "true");
    IShader* made = builder->endSubShader();
    EXPECT_EQ(made->isTranslucent(), f.expected) << f.kind << " " << f.value;
    made->release();
  }
}

// Resource ids depend on what earlier tests made: they are numbered by first use.
std::string renumbered(const std::string& text) {
  static const std::regex id("#([0-9]+)");
  std::map<std::string, int> seen;
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    auto [entry, added] = seen.emplace((*it)[1].str(), int(seen.size()) + 1);
    out += "#" + std::to_string(entry->second);
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

// Replays the recorded calls, tracking depth writes, and answers the value at each draw.
std::vector<uint32_t> depthWritesAtDraws(const std::vector<std::string>& calls, uint32_t start) {
  uint32_t value = start;
  std::vector<uint32_t> out;
  const std::string prefix = "SetRenderState(" + std::to_string(c_zWrite) + ", ";
  for (const std::string& line : calls) {
    if (line.rfind(prefix, 0) == 0) value = uint32_t(std::stoul(line.substr(prefix.size())));
    if (line.rfind("DrawIndexedPrimitive", 0) == 0) out.push_back(value);
  }
  return out;
}

class FrameTest : public SubShaderTest {
 protected:
  void SetUp() override {
    SubShaderTest::SetUp();
    view = new RenderView();
    writeFile("StandardMesh/frame.tsh",
              "subshader \"lit\" \"StandardMesh\" { materialDiffuse 1 0.5 0.5; }\n"
              "subshader \"glass\" \"StandardMesh\" { transparent true; blendSrc \"one\"; blendDest \"one\"; }\n"
              "subshader \"fade\" \"StandardMesh\" { textureFade true; lighting false; }\n");
    writeFile("StandardMesh/lightmapped.tsh", "subshader \"lit\" \"StandardMesh\" { materialDiffuse 1 0.5 0.5; }\n");
    std::string lightmap = tes2::test::tgaHeader(3, 2, 2, 8, 0) + std::string(4, char(90));
    writeFile("Texture/ObjectLightmaps/LM.tga", lightmap);
    SmMaterial lit, glass, fade;
    lit.name = "lit", lit.vertexCount = 200;
    glass.name = "glass", glass.vertexCount = 200;
    fade.name = "fade", fade.vertexCount = 200, fade.flags = c_fadeInMaterial;
    mixed = loadTemplate(smFile(9, {{lit, glass, fade}}), "Mixed", "frame");
    lightmapped = loadTemplate(smFile(10, {{lit}}, {}, true), "LM", "lightmapped");
    ASSERT_TRUE(mixed && lightmapped);
    ASSERT_NE(lightmapped->getLightmapTexture(), nullptr);
    placement.setRow(3, Vec3(20, 0, 0), 1.0f);
  }
  void TearDown() override {
    for (StandardMeshGeometry* g : geometries) g->release();
    if (mixed) mixed->release();
    if (lightmapped) lightmapped->release();
    view->release();
    SubShaderTest::TearDown();
  }
  StandardMeshGeometry* place(StandardMeshTemplate* t, uint8_t alpha) {
    auto* g = static_cast<StandardMeshGeometry*>(t->createGeometry());
    g->setTransform(&placement);
    g->setAlpha(alpha);
    geometries.push_back(g);
    return g;
  }

  RenderView* view = nullptr;
  StandardMeshTemplate* mixed = nullptr;
  StandardMeshTemplate* lightmapped = nullptr;
  std::vector<StandardMeshGeometry*> geometries;
  Mat4 placement;
};

TEST_F(FrameTest, GoldenDeviceCallsOfAFrame) {
  place(mixed, 255)->render(view, nullptr);
  place(mixed, 128)->render(view, nullptr);
  place(lightmapped, 255)->render(view, nullptr);
  EXPECT_EQ(meshRenderer->opaqueCount(), 2u);       // the opaque mixed object and the lightmapped one
  EXPECT_EQ(meshRenderer->translucentCount(), 2u);  // the mixed object and the see-through one
  renderer->beginScene();
  const size_t mark = control->calls.size();
  meshRenderer->drawOpaque(false);
  meshRenderer->drawTranslucent(false);
  renderer->endScene();
  std::ostringstream record;
  for (size_t i = mark; i < control->calls.size(); ++i) record << control->calls[i] << "\n";
  const std::string text = renumbered(record.str());

  const std::string path = meshGoldenDir() + "/standard_mesh_frame.txt";
  if (std::getenv("ORKA_WRITE_GOLDEN")) std::ofstream(path) << text;
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str());
}

// A standard mesh draws with the renderer's lod hint set from its distance
// (4e-6 x its squared distance, at most 1) and clears it after: the textures
// it binds keep only the mip levels the hint leaves them.
TEST_F(FrameTest, AFarMeshsDrawLetsItsTexturesDropTheirTopMipLevels) {
  writeFile("StandardMesh/far.tsh", "subshader \"lit\" \"StandardMesh\" { materialDiffuse 1 0.5 0.5; }\n");
  writeFile("Texture/ObjectLightmaps/Far.tga", tes2::test::tgaHeader(3, 256, 256, 8, 0) + std::string(65536, char(90)));
  SmMaterial lit;
  lit.name = "lit", lit.vertexCount = 30;
  StandardMeshTemplate* far = loadTemplate(smFile(10, {{lit}}, {}, true), "Far", "far");
  ASSERT_TRUE(far && far->getLightmapTexture());
  auto* lightmap = queryAs<ITexture2D>(far->getLightmapTexture(), IID_ITexture2D);
  ASSERT_TRUE(lightmap);
  ASSERT_EQ(lightmap->getLevelCount(), 9u);
  placement.setRow(3, Vec3(300, 0, 0), 1.0f);
  StandardMeshGeometry* g = place(far, 255);
  g->render(view, nullptr);
  renderer->beginScene();
  meshRenderer->drawOpaque(false);
  renderer->endScene();
  EXPECT_FLOAT_EQ(renderer->getCurrentLodFactor(), -1.0f);
  auto* device = queryAs<IDeviceTexture>(far->getLightmapTexture(), IID_IDeviceTexture);
  ASSERT_TRUE(device && *device->getNativeTextureSlot());
  EXPECT_EQ((*device->getNativeTextureSlot())->GetLOD(), 2u);  // 300 x 300 x 4e-6 = 0.36 of 8 levels
  far->release();
}

TEST_F(FrameTest, AnObjectBelowFullAlphaNeverWritesDepth) {
  place(mixed, 128)->render(view, nullptr);
  renderer->beginScene();
  uint32_t before = 0;
  renderer->getDevice()->GetRenderState(d3d8::D3DRENDERSTATETYPE(c_zWrite), &before);
  const size_t mark = control->calls.size();
  meshRenderer->drawOpaque(false);
  meshRenderer->drawTranslucent(false);
  renderer->endScene();
  const auto writes = depthWritesAtDraws(control->callsFrom(mark), before);
  ASSERT_EQ(writes.size(), 3u);  // lit, glass and fade, all in the translucent phase
  for (uint32_t w : writes) EXPECT_EQ(w, 0u);
}

TEST_F(FrameTest, ClassTwoAtFullAlphaDrawsInBothPhases) {
  place(mixed, 255)->render(view, nullptr);
  renderer->beginScene();
  size_t mark = control->calls.size();
  meshRenderer->drawOpaque(false);
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), 1u);  // lit
  mark = control->calls.size();
  meshRenderer->drawTranslucent(false);
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), 2u);  // glass, fade
  // A second view finds the lists empty.
  mark = control->calls.size();
  meshRenderer->drawOpaque(false);
  meshRenderer->drawTranslucent(false);
  EXPECT_TRUE(control->callsFrom(mark, "DrawIndexedPrimitive").empty());
  renderer->endScene();
}

}  // namespace
}  // namespace orka::tes2::geom::test
