// Tree mesh files, tree instances, sway and the tree renderer's choices,
// without a device: the template loads its ranges and data and skips blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/geom/GeometryModule.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/geom/TreeSway.h"
#include "engine/io/MemoryStream.h"
#include "engine/rend/RenderView.h"
#include "tests/engine/geom/GeomRegistry.h"
#include "tests/engine/geom/GeomTestSupport.h"
#include "tests/engine/geom/RecordBytes.h"
#include "tools/content/TreeMeshFile.h"

using namespace orka::content;

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

class TreeTest : public GeomFolderTest {
 protected:
  void SetUp() override {
    GeomFolderTest::SetUp();
    resetSharedSwayForce();
  }
  TreeMeshTemplate* makeTemplate(const TreeFile& file, const std::string& name = "pine") {
    writeFile("TreeMesh/" + name + ".tm", file.bytes());
    auto* t = new TreeMeshTemplate();
    t->setName(name);
    t->setFile(name);
    m_templates.push_back(t);
    return t;
  }
  void TearDown() override {
    for (TreeMeshTemplate* t : m_templates) t->release();
    GeomFolderTest::TearDown();
  }
  GeomRegistry m_registry;
  std::vector<TreeMeshTemplate*> m_templates;
};

TEST_F(TreeTest, InstancesShareOneLoadAndTheLastOneUnloads) {
  TreeMeshTemplate* pine = makeTemplate(TreeFile());
  IGeometry* first = pine->createGeometry();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(pine->isLoaded());
  // The file is read once: later instances do not need it.
  std::filesystem::remove(m_root + "/TreeMesh/pine.tm");
  IGeometry* second = pine->createGeometry();
  IGeometry* third = pine->createGeometry();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(pine->getRanges(TreeMeshTemplate::TrunkRanges)[0].textureName, "bark");
  EXPECT_EQ(treeRenderer()->getTreeCount(), 3u);
  first->release();
  second->release();
  EXPECT_TRUE(pine->isLoaded());
  third->release();
  EXPECT_FALSE(pine->isLoaded());
  EXPECT_EQ(treeRenderer()->getTreeCount(), 0u);
  // Unloaded, so the next instance reads the file again.
  EXPECT_EQ(pine->createGeometry(), nullptr);
  writeFile("TreeMesh/pine.tm", TreeFile().bytes());
  IGeometry* again = pine->createGeometry();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(pine->isLoaded());
  again->release();
}

TEST_F(TreeTest, BrokenFilesAreRefused) {
  struct Case {
    const char* what;
    TreeFile file;
  };
  std::vector<Case> cases;
  for (int version : {2, 4}) {
    TreeFile f;
    f.version = version;
    cases.push_back({"version", f});
  }
  {
    TreeFile f;
    f.indexes[4] = 4;  // past 4 vertices
    cases.push_back({"index value", f});
  }
  {
    TreeFile f;
    f.lists[2] = {{6, 1, "sprite"}};  // view 1 reaches index 12 of 9
    cases.push_back({"view block", f});
  }
  {
    TreeFile f;
    f.lists[1] = {{0, 4, "bark"}};
    cases.push_back({"trunk range", f});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TreeMeshTemplate* t = makeTemplate(c.file, "bad");
    EXPECT_EQ(t->createGeometry(), nullptr);
    EXPECT_FALSE(t->isLoaded());
  }
  // Cut short anywhere: refused, never read past the end.
  const std::string whole = TreeFile().bytes();
  for (size_t cut = 0; cut < whole.size(); cut += 7) {
    auto* t = new TreeMeshTemplate();
    io::MemoryStream* stream = streamOf(whole.substr(0, cut));
    EXPECT_FALSE(t->read(static_cast<io::IMemoryStream*>(stream))) << cut;
    stream->release();
    t->release();
  }
}

TEST_F(TreeTest, NoTrianglesIsLoggedButTreesAreMade) {
  TreeFile f;
  f.indexes.clear();
  for (auto& list : f.lists) list.clear();
  TreeMeshTemplate* t = makeTemplate(f, "bare");
  IGeometry* tree = t->createGeometry();
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(logged("TreeMesh file \"bare\" contains 0 triangles!"));
  tree->release();
}

TEST_F(TreeTest, InstanceVariesScaleAndWritesOnlyChanges) {
  TreeMeshTemplate* t = makeTemplate(TreeFile());
  auto* tree = static_cast<TreeMeshGeometry*>(t->createGeometry());
  ASSERT_NE(tree, nullptr);
  const float smallest = 1.0f - 254.0f * 0.6f / 255.0f * 0.3f;
  for (float s : {tree->getScale().x, tree->getScale().y, tree->getScale().z}) {
    EXPECT_GE(s, smallest - 1e-6f);
    EXPECT_LE(s, 1.0f);
  }
  tree->setScale({1, 1, 1});
  io::MemoryStream* out = new io::MemoryStream();
  EXPECT_TRUE(tree->writeScript(static_cast<io::IMemoryStream*>(out)));
  EXPECT_EQ(out->getSize(), 0u);
  tree->setColor({0.5f, 1, 1});
  EXPECT_NEAR(tree->getColor().x, 127 / 255.0f, 1e-6f);  // kept as a byte
  EXPECT_TRUE(tree->writeScript(static_cast<io::IMemoryStream*>(out)));
  std::string text(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
  EXPECT_EQ(text.rfind("Object.geometry.color 0.498039/1/1\n", 0), 0u) << text;
  out->release();
  // No collision data: no levels, and asking for one is reported.
  tree->setLod(0);
  EXPECT_TRUE(logged("Cannot set lod 0 that exceeds the total number of lods 0"));
  tree->release();
}

TEST_F(TreeTest, BearingFractionAndViewIndex) {
  TreeFile f;
  f.views = 8;
  f.lists[0].clear();
  f.lists[2].clear();
  TreeMeshTemplate* t = makeTemplate(f);
  auto* tree = static_cast<TreeMeshGeometry*>(t->createGeometry());
  ASSERT_NE(tree, nullptr);
  Mat4 place;  // facing +z
  tree->setTransform(&place);
  EXPECT_NEAR(tree->bearingFraction({0, 5, 100}), 0.000025f, 1e-6f);
  EXPECT_NEAR(tree->bearingFraction({0.001f, 0, -100}), 0.499975f, 1e-6f);
  EXPECT_NEAR(tree->bearingFraction({-0.001f, 0, -100}), 0.500025f, 1e-6f);
  EXPECT_EQ(tree->viewIndex(1.0f / 16), 0u);
  EXPECT_EQ(tree->viewIndex(0.9999f), 7u);
  // 1/16 of a turn with 8 views: nothing of column -1 (the last), all of column 0.
  BillboardColumns at = TreeRenderer::billboardColumns(1.0f / 16, 8, 8);
  EXPECT_FLOAT_EQ(at.u1, 7.0f / 8);
  EXPECT_EQ(at.blend, 0);
  at = TreeRenderer::billboardColumns(0.0f, 8, 8);
  EXPECT_FLOAT_EQ(at.u1, 7.0f / 8);
  EXPECT_EQ(at.blend, 127);
  tree->setTransform(nullptr);
  tree->release();
}

TEST(TreeRendererFade, DistanceChoosesMeshBillboardOrBoth) {
  struct Case {
    float dist, d;
    bool mesh, billboard;
    float meshAlpha, billboardAlpha;
  };
  const float half = std::cos(0.78539816f);
  const Case cases[] = {
      {40, 100, true, false, 1, 1},      {75, 100, true, true, half, half}, {100, 100, false, true, 1, 1},
      {500, 100, false, true, 1, 1},     {0, 0, false, true, 1, 1},         {1e6f, 0, false, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    BillboardFade f = TreeRenderer::chooseFade(c.dist, c.d, 0.5f, true);
    EXPECT_EQ(f.drawMesh, c.mesh);
    EXPECT_EQ(f.billboard, c.billboard);
    if (c.mesh) {
      EXPECT_NEAR(f.meshAlpha, c.meshAlpha, 1e-5f);
    }
    if (c.billboard) {
      EXPECT_NEAR(f.billboardAlpha, c.billboardAlpha, 1e-5f);
    }
  }
  EXPECT_EQ(uint8_t(half * 255.0f), 180);
  // The old function: linear billboard, cubic mesh.
  BillboardFade old = TreeRenderer::chooseFade(75, 100, 0.5f, false);
  EXPECT_NEAR(old.billboardAlpha, 0.5f, 1e-6f);
  EXPECT_NEAR(old.meshAlpha, 0.875f, 1e-6f);
}

TEST_F(TreeTest, QueueSetsTheMeshAlphaAndHonoursEnable) {
  TreeMeshTemplate* t = makeTemplate(TreeFile());
  t->setBillboard(true);
  t->setBillboardDistance(100);
  auto* tree = static_cast<TreeMeshGeometry*>(t->createGeometry());
  ASSERT_NE(tree, nullptr);
  tree->setScale({1, 1, 1});
  Mat4 place;
  tree->setTransform(&place);
  auto* view = new RenderView();
  Mat4 camera;
  camera.setRow(3, {0, 50, 75}, 1);
  view->setCameraMatrix(camera);
  TreeRenderer* renderer = treeRenderer();
  EXPECT_TRUE(renderer->queueTree(tree, view, nullptr));
  EXPECT_EQ(tree->litColor().a, 180);
  renderer->render(false);
  camera.setRow(3, {0, 0, 100}, 1);
  view->setCameraMatrix(camera);
  EXPECT_FALSE(renderer->queueTree(tree, view, nullptr));
  renderer->setEnable(false);
  camera.setRow(3, {0, 0, 10}, 1);
  view->setCameraMatrix(camera);
  EXPECT_FALSE(renderer->queueTree(tree, view, nullptr));
  renderer->setEnable(true);
  // The object drawer's call queues it too, in the far-to-near group.
  IGeometry* component = tree;
  EXPECT_EQ(component->getSortKind(), 2);
  component->drawGeometry(view, nullptr);
  EXPECT_EQ(tree->litColor().a, 255);
  renderer->render(false);
  tree->setTransform(nullptr);
  tree->release();
  // A second removal is reported.
  renderer->removeTree(tree);
  EXPECT_TRUE(logged("Couldn't find treemesh in list"));
  view->release();
}

TEST(TreeBillboard, FoldTurnsAlphaOverAndDividesTheColour) {
  // One row of three captured pixels (BGRA): opaque leaves, half, nothing drawn.
  const uint8_t capture[] = {40, 80, 200, 0, 40, 80, 200, 155, 9, 9, 9, 255};
  uint8_t billboard[2 * 3 * 4] = {};
  foldBillboardColumn(capture, sizeof capture, 3, 1, billboard, sizeof billboard, 1);
  const uint8_t expected[] = {40, 80, 200, 255, 102, 204, 255, 100, 9, 9, 9, 0};
  EXPECT_TRUE(std::equal(expected, expected + 12, billboard + 12));
  EXPECT_TRUE(std::all_of(billboard, billboard + 12, [](uint8_t b) { return b == 0; }));  // column 0 untouched
}

TEST(TreeSway, SwitchedOffGivesNothing) {
  TreeSwaySettings settings;
  TreeSway sway;
  sway.applySwayForce(1.0f, 0.0f, settings);
  sway.evaluate(0.3f, settings, 1.0f);
  EXPECT_EQ(swayOutput().angleX, 0.0f);
  EXPECT_EQ(swayOutput().angleZ, 0.0f);
  EXPECT_EQ(swayOutput().rotation, Mat4::identity());
}

TEST(TreeSway, CrossDirections) {
  struct Case {
    Vec2 direction, cross;
  };
  const Case cases[] = {{{-1, 0}, {0, 1}}, {{0, -1}, {-1, 0}}, {{1, 1}, {-0.70710678f, 0.70710678f}}};
  TreeSwaySettings settings;
  for (const Case& c : cases) {
    settings.setDirection(c.direction);
    EXPECT_NEAR(settings.getCrossDirection().x, c.cross.x, 1e-5f);
    EXPECT_NEAR(settings.getCrossDirection().y, c.cross.y, 1e-5f);
  }
  settings.setDirection({0, 0});
  EXPECT_EQ(settings.getDirection().x, 0.0f);
}

TEST(TreeSway, WindAlongTheDirectionAndClampedPhase) {
  TreeSwaySettings settings;
  settings.setEnable(true);
  settings.setDirection({1, 0});
  TreeSway sway;
  for (float t : {0.1f, 0.7f, 1e9f}) {
    sway.evaluate(t, settings, 1.0f);
    EXPECT_EQ(swayOutput().angleZ, 0.0f);
    EXPECT_LE(std::fabs(swayOutput().angleX), 1.0f);
  }
  sway.evaluate(1e9f, settings, 0.5f);
  const float far = swayOutput().angleX;
  sway.evaluate(2e9f, settings, 0.5f);
  EXPECT_EQ(swayOutput().angleX, far);  // both clamped to 1000 radians
}

TEST(TreeSway, ForceRunsOutAndBlocksPushesMeanwhile) {
  resetSharedSwayForce();
  TreeSwaySettings settings;
  settings.setEnable(true);
  settings.setForceEnable(true);
  TreeSway sway;
  const float start = 10.0f;
  sway.applySway({0, 1}, Mat4::identity(), 1.0f, start, settings);
  EXPECT_FLOAT_EQ(sway.getForceDirection().x, 1.0f);  // a push along z tilts about x
  sway.evaluate(start + 1.0f, settings, 1.0f);
  EXPECT_GT(sway.getForce(), 0.0f);
  sway.applySway({1, 0}, Mat4::identity(), 3.0f, start + 1.0f, settings);  // ignored
  EXPECT_FLOAT_EQ(sway.getForceDirection().x, 1.0f);
  EXPECT_LT(sway.getForce(), 1.0f);
  sway.evaluate(start + 2.5f + 0.001f, settings, 1.0f);
  EXPECT_EQ(sway.getForce(), 0.0f);
  sway.applySway({1, 0}, Mat4::identity(), 3.0f, start + 3.0f, settings);  // accepted now
  EXPECT_FLOAT_EQ(sway.getForce(), 3.0f);
  EXPECT_FLOAT_EQ(sway.getForceDirection().y, 1.0f);
}

TEST(TreeSway, StreamFormsRoundTrip) {
  TreeSwaySettings a;
  a.setDirection({3, 4});
  a.setWindFactor(0.25f);
  a.setForceRestart(true);
  io::MemoryStream* stream = new io::MemoryStream();
  ASSERT_TRUE(a.write(static_cast<io::IMemoryStream*>(stream)));
  EXPECT_EQ(stream->getSize(), 4u * 9 + 3);
  io::MemoryStream* in = streamOf(std::string(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize()));
  TreeSwaySettings b;
  ASSERT_TRUE(b.read(static_cast<io::IMemoryStream*>(in)));
  EXPECT_FLOAT_EQ(b.getDirection().x, 0.6f);
  EXPECT_FLOAT_EQ(b.getCrossDirection().x, -0.8f);
  EXPECT_FLOAT_EQ(b.getWindFactor(), 0.25f);
  EXPECT_TRUE(b.getForceRestart());
  EXPECT_FALSE(b.read(static_cast<io::IMemoryStream*>(in)));  // nothing left
  in->release();
  stream->release();
}

}  // namespace
