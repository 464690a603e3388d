// Animated meshes: loading through the shared template core, the two
// skinning preparations, the per-pass drawing and the lod choice.
#include <memory>

#include "MeshTestSupport.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/AnimatedMeshGeometry.h"
#include "engine/geom/AnimatedMeshTemplate.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/Skin.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/geom/StandardMeshSubShaderBuilder.h"
#include "engine/geom/VertexBytes.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/RendererParts.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "tools/content/SkeletonFile.h"
#include "tools/content/SkinFile.h"

using namespace orka::content;

namespace orka::tes2::geom::test {
namespace {

// Block creation as "cluster usage count" lines, around the renderer's own manager.
class RecordingClusters final : public IBlockClusterManager {
 public:
  explicit RecordingClusters(IPCRenderer& renderer) : m_real(makeBlockClusterManager(renderer)) {}
  static std::vector<std::string>& lines() {
    static std::vector<std::string> recorded;
    return recorded;
  }
  void beginBlockCluster(const std::string& name, uint32_t v, uint32_t i, const std::string& path) override {
    m_cluster = name;
    m_real->beginBlockCluster(name, v, i, path);
  }
  void endBlockCluster() override {
    m_cluster.clear();
    m_real->endBlockCluster();
  }
  IVertexBlock* createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t count) override {
    lines().push_back(m_cluster + " vb " + std::to_string(usage) + " " + std::to_string(count));
    return m_real->createVertexBlock(usage, format, count);
  }
  IIndexBlock* createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t count) override {
    lines().push_back(m_cluster + " ib " + std::to_string(usage) + " " + std::to_string(count));
    return m_real->createIndexBlock(usage, is32Bit, count);
  }
  void cacheBlocks(bool create) override { m_real->cacheBlocks(create); }
  int getStatistic(int index) override { return m_real->getStatistic(index); }

 private:
  std::unique_ptr<IBlockClusterManager> m_real;
  std::string m_cluster;
};

// Bone i sits at (10 i, 0, 0); skin vertices carry their bone-space offsets.
const std::vector<SkinVertexDef> c_skin = {
    {Vec3(0.2f, 0, 0), {{0, 1.0f, Vec3(7, 0, 0)}}},
    {Vec3(0, 1, 0), {{1, 1.0f, Vec3(0, 1, 0)}}},
    {Vec3(0, 0, 1), {{0, 0.5f, Vec3(0, 0, 1)}, {1, 0.5f, Vec3(0, 0, 2)}}},
};
// The first vertex lies in the bucket before its skin vertex's; the third matches nothing.
const SmMaterial c_first = smPositions("metal", {{0.19999f, 0, 0}, {0, 1, 0}, {5, 5, 5}});
const SmMaterial c_second = smPositions("paint", {{0, 0, 1}, {0, 1, 0}, {0.2f, 0, 0}});

class AnimatedMeshTest : public MeshTest {
 protected:
  void adjustAdapter() override {
    RendererPartFactories parts = rendererPartFactories();
    parts.clusterManager = [](IPCRenderer& r) -> std::unique_ptr<IBlockClusterManager> {
      return std::make_unique<RecordingClusters>(r);
    };
    setRendererPartFactories(parts);
    RecordingClusters::lines().clear();
  }
  void SetUp() override {
    MeshTest::SetUp();
    createSkeletonPools();
    g_animatedMeshGeometryPool = createMemoryPool(c_animatedMeshGeometryBlock, c_animatedMeshGeometryBlock * 8);
    view = new RenderView();
  }
  void TearDown() override {
    if (view) view->release();
    skeletons.clear();
    if (g_animatedMeshGeometryPool) g_animatedMeshGeometryPool->release();
    g_animatedMeshGeometryPool = nullptr;
    releaseSkeletonPools();
    RendererPartFactories parts = rendererPartFactories();
    parts.clusterManager = nullptr;
    setRendererPartFactories(parts);
    MeshTest::TearDown();
  }

  // A skeleton of bones "b0" ... whose world matrices place bone i at (10 i, 0, 0).
  Skeleton* skeleton(int bones) {
    std::vector<orka::content::SkeletonBoneDef> defs;
    for (int i = 0; i < bones; ++i) defs.emplace_back("b" + std::to_string(i), uint16_t(i ? 0 : 0xFFFF));
    const std::string data = orka::content::writeSkeletonFile(2, defs);
    auto* stream = new io::MemoryStream();
    stream->write(data.data(), uint32_t(data.size()));
    stream->seek(0, 0);
    bool ok = false;
    skeletons.emplace_back(new Skeleton("body.ske", ok, stream));
    stream->release();
    EXPECT_TRUE(ok);
    Skeleton* s = skeletons.back().get();
    for (int i = 0; i < s->getBoneCount(); ++i) {
      s->bone(i).worldMatrix = Mat4();
      s->bone(i).worldMatrix.setRow(3, Vec3(10.0f * float(i), 0, 0), 1.0f);
    }
    return s;
  }

  // Loads "StandardMesh/tank.sm" with the skin "Skins/body.skn" (when given) into template "T".
  AnimatedMeshTemplate* load(const std::string& sm, const std::string& skin = "") {
    writeFile("StandardMesh/tank.sm", sm);
    auto* object = g_classManager->createInstance(CLSID_AnimatedMeshTemplate, IID_IGeometryTemplate, nullptr);
    auto* t = static_cast<AnimatedMeshTemplate*>(static_cast<StandardMeshTemplate*>(
        static_cast<IGeometryTemplate*>(object)));
    if (!t) return nullptr;
    t->setName("T");
    t->setFile("tank");
    if (!skin.empty()) {
      writeFile("Skins/body.skn", skin);
      static_cast<ISkinnedTemplate*>(t->queryInterface(IID_ISkinnedTemplate))->setSkin("Skins/body.skn");
    }
    if (!t->load()) {
      t->release();
      return nullptr;
    }
    return t;
  }

  AnimatedMeshGeometry* geometryOf(AnimatedMeshTemplate* t, Skeleton* s) {
    auto* g = static_cast<AnimatedMeshGeometry*>(static_cast<StandardMeshGeometry*>(t->createGeometry()));
    if (g && s) static_cast<IAnimatedGeometry*>(g->queryInterface(IID_IAnimatedGeometry))->setSkeleton(s);
    return g;
  }

  std::vector<std::string> clusterLines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : RecordingClusters::lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  std::vector<std::string> constantCalls(size_t mark) const {
    return control->callsFrom(mark, "SetVertexShaderConstant");
  }

  RenderView* view = nullptr;
  std::vector<std::unique_ptr<Skeleton>> skeletons;
};

class SoftwareAnimatedMeshTest : public AnimatedMeshTest {
 protected:
  void adjustAdapter() override {
    AnimatedMeshTest::adjustAdapter();
    control->adapter.caps.VertexShaderVersion = 0;
  }
};

std::vector<uint16_t> indexValues(IIndexBlock* block) {
  std::vector<uint16_t> out;
  void* data = nullptr;
  if (!block || !block->lock(&data, 0, 0) || !data) return out;
  for (uint32_t i = 0; i < block->getIndexCount(); ++i) out.push_back(getLE16(static_cast<uint8_t*>(data) + 2 * i));
  block->unlock();
  return out;
}

TEST_F(AnimatedMeshTest, VersionsLoadIntoNamedClustersWithShadowLodsLastFirst) {
  writeFile("StandardMesh/tank.tsh", "subshader \"metal\" \"StandardMesh\" { lighting false; }\n");
  const struct {
    uint32_t version;
    bool lightmap;
    bool loads;
    int lods;
  } cases[] = {
      {8, false, true, 2}, {9, false, true, 2}, {10, false, true, 2}, {10, true, true, 1}, {11, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + (c.lightmap ? " lightmap" : ""));
    RecordingClusters::lines().clear();
    SmMaterial shadowA = c_first, shadowB = c_second;
    shadowA.name = "A";
    shadowB.name = "B";
    AnimatedMeshTemplate* t =
        load(smFile(c.version, {{c_first, c_second}, {c_first}}, {{shadowA}, {shadowB}}, c.lightmap));
    ASSERT_EQ(t != nullptr, c.loads);
    if (!t) continue;
    EXPECT_TRUE(t->isAnimated());
    ASSERT_EQ(t->getLodCount(), c.lods);
    const std::vector<std::string> drawn = {"StandardMesh/T vb 12 3", "StandardMesh/T ib 4 3"};
    // Two materials in the first lod, one in the second (dropped by a lightmap).
    std::vector<std::string> expected = {drawn[0], drawn[1], drawn[0], drawn[1]};
    if (c.lods == 2) expected.insert(expected.end(), drawn.begin(), drawn.end());
    EXPECT_EQ(clusterLines("StandardMesh/"), expected);
    if (c.version > 8) {
      EXPECT_EQ(clusterLines("ShadowStandardMesh/").size(), 4u);
      EXPECT_EQ(clusterLines("ShadowStandardMesh/")[0], "ShadowStandardMesh/T vb 1 3");
      ASSERT_EQ(t->getShadowLods().size(), 2u);
      EXPECT_EQ(t->getShadowLods()[0][0]->name, "B");
      EXPECT_EQ(t->getShadowLods()[1][0]->name, "A");
    } else {
      EXPECT_TRUE(clusterLines("ShadowStandardMesh/").empty());
    }
    // "metal" of file tank is the shader StandardMesh/tank/metal.
    auto* metal = dynamic_cast<StandardMeshSubShader*>(t->getLods()[0][0]->subShader);
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->getName(), "metal");
    EXPECT_FALSE(metal->lighting);
    // Without "setSkin" the lods are read and the template stays usable unskinned.
    EXPECT_TRUE(logged("setSkin not used on geometrytemplate T"));
    EXPECT_EQ(t->getSkin(), nullptr);
    t->release();
  }
}

TEST_F(AnimatedMeshTest, BrokenFilesFailWithoutCrashing) {
  const std::string whole = smFile(9, {{c_first, c_second}});
  for (size_t cut : {size_t(5), size_t(40), whole.size() / 2, whole.size() - 30}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(load(whole.substr(0, cut), writeSkinFile(2, c_skin, {"b0", "b1"})), nullptr);
  }
  // A truncated skin leaves the mesh loaded without a skin.
  AnimatedMeshTemplate* t = load(whole, writeSkinFile(2, c_skin, {"b0", "b1"}).substr(0, 30));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getSkin(), nullptr);
  t->release();
}

TEST_F(AnimatedMeshTest, HardwarePathConvertsMatchedVerticesAndWritesThePalette) {
  Skeleton* s = skeleton(2);
  AnimatedMeshTemplate* t = load(smFile(9, {{c_first, c_second}}, {{c_first}}), writeSkinFile(2, c_skin, {"b0", "b1"}));
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->getSkin(), nullptr);
  AnimatedMeshGeometry* g = geometryOf(t, s);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(t->isHardwareReady());
  EXPECT_EQ(programRequests(), std::vector<std::string>{"Shaders/SkinningShadowGen " + std::to_string(0x804851)});
  EXPECT_EQ(t->getBonePalette(0), (std::vector<uint16_t>{0, 1}));

  IVertexBlock* converted = t->getLods()[0][0]->vertexBlock;
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->getStride(), 64u);
  const std::vector<uint8_t> bytes = blockBytes(converted, 3 * 64);
  ASSERT_EQ(bytes.size(), 3u * 64);
  // (0.19999, 0, 0) found the skin vertex at (0.2, 0, 0): its bone offset, bone 0 at constant 9 + 3.
  EXPECT_EQ(readVec3At(&bytes[40]), Vec3(7, 0, 0));
  EXPECT_EQ(readVec3At(&bytes[12]), Vec3(1, 0, 0));
  EXPECT_EQ(bytes[36], 3);
  // (0, 1, 0) follows bone 1: the palette's second entry.
  EXPECT_EQ(bytes[64 + 36], 6);
  // (5, 5, 5) matched nothing: weight (1, 0, 0), the identity rows, its own position as offset.
  EXPECT_EQ(readVec3At(&bytes[128 + 12]), Vec3(1, 0, 0));
  EXPECT_EQ(bytes[128 + 36], 0);
  EXPECT_EQ(readVec3At(&bytes[128 + 40]), Vec3(5, 5, 5));
  EXPECT_FLOAT_EQ(readFloatAt(&bytes[128]), 2.0f);  // u of the third vertex

  size_t mark = control->calls.size();
  view->setCameraMatrix(Mat4());
  g->draw(view, nullptr);
  EXPECT_EQ(constantCalls(mark),
            (std::vector<std::string>{"SetVertexShaderConstant(0, 9)", "SetVertexShaderConstant(9, 9)"}));
  mark = control->calls.size();
  g->draw(view, renderContext(c_shadowContext));
  EXPECT_EQ(constantCalls(mark),
            (std::vector<std::string>{"SetVertexShaderConstant(4, 1)", "SetVertexShaderConstant(9, 9)"}));

  // A later instance keeps the prepared path.
  AnimatedMeshGeometry* other = geometryOf(t, skeleton(2));
  EXPECT_EQ(programRequests().size(), 1u);
  other->release();
  g->release();
  t->release();
}

// A reload reads the file's 32-byte vertices again: the skinning made for the
// converted blocks is dropped and made anew for the skeleton in use at the next draw.
TEST_F(AnimatedMeshTest, ReloadDropsTheSkinningAndTheNextDrawPreparesItAgain) {
  AnimatedMeshTemplate* t = load(smFile(9, {{c_first, c_second}}, {{c_first}}), writeSkinFile(2, c_skin, {"b0", "b1"}));
  ASSERT_NE(t, nullptr);
  AnimatedMeshGeometry* g = geometryOf(t, skeleton(2));
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(t->isHardwareReady());
  ASSERT_EQ(t->getLods()[0][0]->vertexBlock->getStride(), 64u);

  ASSERT_TRUE(t->reload());
  EXPECT_FALSE(t->isSkinningPrepared());
  EXPECT_FALSE(t->isHardwareReady());
  EXPECT_TRUE(t->getBonePalette(0).empty());
  EXPECT_EQ(t->getShadowVertexShader(), nullptr);
  ASSERT_NE(t->getLods()[0][0]->vertexBlock, nullptr);
  EXPECT_EQ(t->getLods()[0][0]->vertexBlock->getStride(), 32u);

  const size_t mark = control->calls.size();
  view->setCameraMatrix(Mat4());
  g->draw(view, nullptr);
  EXPECT_TRUE(t->isHardwareReady());
  EXPECT_EQ(t->getBonePalette(0), (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(t->getLods()[0][0]->vertexBlock->getStride(), 64u);
  EXPECT_EQ(constantCalls(mark),
            (std::vector<std::string>{"SetVertexShaderConstant(0, 9)", "SetVertexShaderConstant(9, 9)"}));
  g->release();
  t->release();
}

TEST_F(AnimatedMeshTest, PaletteOverTwentyEightBonesLogsAndSkinsInSoftware) {
  std::vector<SkinVertexDef> skin;
  std::vector<std::vector<float>> points;
  std::vector<std::string> bones;
  for (int i = 0; i < 29; ++i) {
    skin.push_back({Vec3(float(i), 0, 0), {{uint16_t(i), 1.0f, Vec3(0, 0, 0)}}});
    points.push_back({float(i), 0, 0});
    bones.push_back("b" + std::to_string(i));
  }
  Skeleton* s = skeleton(29);
  AnimatedMeshTemplate* t = load(smFile(9, {{smPositions("m", points)}}), writeSkinFile(2, skin, bones));
  ASSERT_NE(t, nullptr);
  AnimatedMeshGeometry* g = geometryOf(t, s);
  EXPECT_TRUE(logged("lod = 0 :29 is not supported in vertex shader! max is = 28"));
  EXPECT_FALSE(t->isHardwareReady());
  EXPECT_TRUE(t->isSkinningPrepared());
  EXPECT_NE(t->getDynamicBlock(0), nullptr);
  // Through the renderer's animated list, which binds the skinning program:
  // this software-skinned mesh draws with it unbound.
  renderer->beginScene();
  g->render(view, nullptr);
  const size_t mark = control->calls.size();
  meshRenderer->drawOpaque(false);
  renderer->endScene();
  EXPECT_TRUE(constantCalls(mark).empty());
  std::vector<std::string> shaderAndDraws;
  for (const auto& c : control->callsFrom(mark))
    if (c.rfind("SetVertexShader(", 0) == 0 || c.rfind("DrawIndexed", 0) == 0) shaderAndDraws.push_back(c);
  // The vertex format of the software block, not the program, is bound for the draw.
  EXPECT_EQ(shaderAndDraws,
            (std::vector<std::string>{"SetVertexShader(0x112)", "DrawIndexedPrimitive(4, 0, 29, 0, 9)"}));
  g->release();
  t->release();
}

TEST_F(SoftwareAnimatedMeshTest, SoftwarePathSharesOneBlockAndWritesSkinnedPositions) {
  Skeleton* s = skeleton(2);
  AnimatedMeshTemplate* t = load(smFile(9, {{c_first, c_second}}), writeSkinFile(2, c_skin, {"b0", "b1"}));
  ASSERT_NE(t, nullptr);
  AnimatedMeshGeometry* g = geometryOf(t, s);
  ASSERT_TRUE(t->isSkinningPrepared());
  EXPECT_FALSE(t->isHardwareReady());
  EXPECT_EQ(clusterLines("Dynamic:25"), (std::vector<std::string>{"Dynamic:256 vb 2 0", "Dynamic:257 vb 2 0"}));
  const auto& lod = t->getLods()[0];
  EXPECT_EQ(lod[0]->vertexBlock, t->getDynamicBlock(0));
  EXPECT_EQ(lod[1]->vertexBlock, t->getDynamicBlock(0));
  // The second material addresses the shared block after the first's three vertices.
  EXPECT_EQ(indexValues(lod[0]->shadowIndexBlock), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(indexValues(lod[1]->shadowIndexBlock), (std::vector<uint16_t>{3, 4, 5}));
  EXPECT_EQ(t->getSkinnedBytes(0), 6u * 32);
  // Skin vertices in order of first use: (0.2, 0, 0), (0, 1, 0), then (0, 0, 1).
  EXPECT_EQ(t->getUsedSkinVertices(0), (std::vector<int32_t>{0, 1, 2}));

  view->setCameraMatrix(Mat4());
  g->draw(view, nullptr);
  EXPECT_FALSE(g->lastDrawWasFast());
  std::vector<Vec3> expected;
  ASSERT_TRUE(t->getSkin()->skinVertices(*s, expected, {0, 1, 2}, false));
  const std::vector<uint8_t> bytes = blockBytes(t->getDynamicBlock(0), 6 * 32);
  ASSERT_EQ(bytes.size(), 6u * 32);
  const Vec3 written[6] = {expected[0], expected[1], Vec3(5, 5, 5), expected[2], expected[1], expected[0]};
  for (int v = 0; v < 6; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(readVec3At(&bytes[size_t(v) * 32]), written[v]);
  }
  // uv copied unchanged without a scroll; normals converted to the engine's axes.
  EXPECT_FLOAT_EQ(readFloatAt(&bytes[2 * 32 + 24]), 2.0f);
  EXPECT_NEAR(readFloatAt(&bytes[12]), 0.0f, 1e-6f);
  EXPECT_NEAR(readFloatAt(&bytes[20]), 1.0f, 1e-6f);
  g->release();
  t->release();
}

TEST_F(SoftwareAnimatedMeshTest, ShadowPassScrollContextsAndSkeletonShape) {
  Skeleton* s = skeleton(2);
  AnimatedMeshTemplate* t = load(smFile(9, {{c_first, c_second}}), writeSkinFile(2, c_skin, {"b0", "b1"}));
  ASSERT_NE(t, nullptr);
  AnimatedMeshGeometry* g = geometryOf(t, s);
  // A skeleton of another shape does not replace the bound one.
  static_cast<IAnimatedGeometry*>(g)->setSkeleton(skeleton(3));
  EXPECT_EQ(g->getSkeleton(), s);

  Mat4 scroll;
  scroll.at(3, 0) = 0.5f;
  static_cast<IAnimatedGeometry*>(g)->setTextureMatrix(scroll);
  view->setCameraMatrix(Mat4());
  // The shadow pass skins into the second dynamic block and draws the remapped shadow indexes.
  renderer->beginScene();
  size_t mark = control->calls.size();
  EXPECT_EQ(g->draw(view, renderContext(c_shadowContext)), 0);
  EXPECT_EQ(control->callsFrom(mark, "DrawIndexedPrimitive").size(), 2u);
  EXPECT_EQ(control->callsFrom(mark, "SetStreamSource").size(), 1u);
  std::vector<uint8_t> bytes = blockBytes(t->getDynamicBlock(1), 6 * 32);
  ASSERT_EQ(bytes.size(), 6u * 32);
  EXPECT_EQ(readVec3At(&bytes[2 * 32]), Vec3(5, 5, 5));
  EXPECT_FLOAT_EQ(readFloatAt(&bytes[2 * 32 + 24]), 1.5f);  // u 2 less the scroll

  mark = control->calls.size();
  g->render(view, renderContext(c_visibilityContext));
  EXPECT_TRUE(control->callsFrom(mark, "DrawIndexedPrimitive").empty());
  EXPECT_EQ(g->draw(view, renderContext(0x1234)), 0);
  EXPECT_TRUE(logged(std::to_string(0x1234) + " Context not implemented"));
  renderer->endScene();
  g->release();
  t->release();
}

TEST_F(AnimatedMeshTest, ForcedSoftwareSkinningAndVertexDataOfUnskinnedTemplates) {
  g_forceSwSkinning = true;
  Skeleton* s = skeleton(2);
  AnimatedMeshTemplate* t = load(smFile(9, {{c_first, c_second}}), writeSkinFile(2, c_skin, {"b0", "b1"}));
  ASSERT_NE(t, nullptr);
  AnimatedMeshGeometry* g = geometryOf(t, s);
  EXPECT_FALSE(t->isHardwareReady());
  EXPECT_EQ(indexValues(t->getLods()[0][1]->shadowIndexBlock), (std::vector<uint16_t>{3, 4, 5}));
  std::vector<Vec3> list{Vec3(1, 2, 3)};
  EXPECT_FALSE(t->getVertexData(list));
  EXPECT_EQ(list.size(), 1u);
  g->release();
  t->release();
  g_forceSwSkinning = false;

  t = load(smFile(9, {{c_first}}));
  ASSERT_NE(t, nullptr);
  list.clear();
  EXPECT_TRUE(t->getVertexData(list));
  EXPECT_EQ(list, (std::vector<Vec3>{Vec3(0.19999f, 0, 0), Vec3(0, 1, 0), Vec3(5, 5, 5)}));
  t->release();
}

TEST_F(AnimatedMeshTest, LodChoiceDistanceFieldOfViewAndForcedLevel) {
  Skeleton* s = skeleton(2);
  AnimatedMeshTemplate* t = load(smFile(9, {{c_first}, {c_first}, {c_first}}), writeSkinFile(2, c_skin, {"b0", "b1"}));
  ASSERT_NE(t, nullptr);
  t->setLodDistance(1, 10.0f);
  t->setLodDistance(2, 100.0f);
  AnimatedMeshGeometry* g = geometryOf(t, s);
  ASSERT_TRUE(t->isHardwareReady());
  // Puts the camera where m = d² - radius² takes the wanted value.
  auto drawAt = [&](float m) {
    Mat4 camera;
    camera.setRow(3, Vec3(0, 0, std::sqrt(m + g->getRadius() * g->getRadius())), 1.0f);
    view->setCameraMatrix(camera);
    return g->draw(view, nullptr);
  };
  view->setFov(0.4f);
  const float zoom04 = view->getZoom();
  // Between 100² × 0.05 and 100² × 0.5 of the narrow view's zoom: only the tenfold percent leaves lod 2.
  const float m = 10000.0f * zoom04 * 0.2f;
  EXPECT_EQ(drawAt(m), 1);
  EXPECT_FLOAT_EQ(renderer->getGlobalLodPercent(), 1.0f);
  view->setFov(1.0f);
  EXPECT_EQ(drawAt(m), 2);
  EXPECT_TRUE(g->lastDrawWasFast());
  EXPECT_EQ(drawAt(50.0f), 1);
  EXPECT_FALSE(g->lastDrawWasFast());
  g->setForcedLod(0);
  EXPECT_EQ(drawAt(m), 0);
  g->release();
  t->release();
}

}  // namespace
}  // namespace orka::tes2::geom::test
