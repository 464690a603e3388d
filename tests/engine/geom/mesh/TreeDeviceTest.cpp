// Trees on a device renderer over the headless device: blocks, the sprite
// and billboard programs, drawing, and the sample mod's tree programs.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/geom/SimpleGeom.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderView.h"
#include "engine/rend/TextureManager.h"
#include "platform/d3d8/ShaderAssembler.h"
#include "tests/common/TempDir.h"
#include "tools/content/TreeMeshFile.h"
#include "tests/engine/geom/mesh/MeshTestSupport.h"
#include "tests/common/BuildPaths.h"

using namespace orka::content;

namespace orka::tes2::geom::test {

namespace {

class TreeDeviceTest : public MeshTest {
 protected:
  TreeMeshTemplate* makeTree(const TreeFile& file, const std::string& name) {
    writeFile("TreeMesh/" + name + ".tm", file.bytes());
    auto* t = new TreeMeshTemplate();
    t->setName(name);
    t->setFile(name);
    return t;
  }
};

TEST_F(TreeDeviceTest, BlocksAndSpriteProgramsFollowTheFile) {
  TreeMeshTemplate* leafy = makeTree(TreeFile(), "leafy");
  TreeFile bare;
  bare.lists[2].clear();
  TreeMeshTemplate* plain = makeTree(bare, "plain");
  IGeometry* a = leafy->createGeometry();
  IGeometry* b = plain->createGeometry();
  ASSERT_TRUE(a && b);
  ASSERT_NE(leafy->getVertexBlock(), nullptr);
  EXPECT_EQ(leafy->getVertexBlock()->getVertexCount(), 4u);
  EXPECT_EQ(leafy->getIndexBlock()->getIndexCount(), 9u);
  std::vector<std::string> treePrograms;
  for (const std::string& request : programRequests())
    if (request.rfind("Shaders/Tree/", 0) == 0) treePrograms.push_back(request);
  EXPECT_EQ(treePrograms, (std::vector<std::string>{"Shaders/Tree/Sprite 9297", "Shaders/Tree/SpriteFog 9297"}));
  EXPECT_NE(leafy->getSpriteShader(), nullptr);
  EXPECT_EQ(plain->getSpriteShader(), nullptr);

  // A queued tree draws its three lists; the trunk without blending at full alpha.
  auto* tree = static_cast<TreeMeshGeometry*>(a);
  Mat4 place;
  tree->setTransform(&place);
  RenderView view;
  Mat4 camera;
  camera.setRow(3, {0, 1, 20}, 1);
  view.setCameraMatrix(camera);
  TreeRenderer* trees = treeRenderer();
  renderer->beginScene();
  const size_t mark = control->calls.size();
  EXPECT_TRUE(tree->render(&view, nullptr));
  trees->render(true);
  EXPECT_EQ(callsSince(mark, {"DrawIndexedPrimitive"}).size(), 3u);
  renderer->endScene();
  tree->setTransform(nullptr);
  a->release();
  b->release();
  EXPECT_EQ(leafy->getVertexBlock(), nullptr);  // unloaded with its last tree
  leafy->release();
  plain->release();
}

// A billboard loads with no skipped mip level but leaves the chosen level alone.
TEST_F(TreeDeviceTest, ABillboardLoadKeepsTheSkippedMipLevel) {
  textures->setSkipMipmaps(2);
  TreeMeshTemplate* tree = makeTree(TreeFile(), "leafy");
  IGeometry* made = tree->createGeometry();
  ASSERT_NE(made, nullptr);
  tree->setBillboard(true);
  EXPECT_EQ(textures->getSkipMipmaps(), 2);
  EXPECT_EQ(textures->getSkipMipmapsOverride(), -1);
  made->release();
  tree->release();
}

// The capture of view i: colour (200, 80, 40) and an alpha that lets
// 25 x i through (all of it at view 0).
void fillCapture(ITexture* capture, uint32_t view) {
  auto* pixels = static_cast<ITexture2D*>(capture->queryInterface(IID_ITexture2D));
  ASSERT_NE(pixels, nullptr);
  TextureLock lock;
  ASSERT_TRUE(pixels->lock(nullptr, TF_ARGB_8888, 0, lock, 0));
  for (uint32_t y = 0; y < pixels->getHeight(); ++y) {
    auto* row = static_cast<uint8_t*>(lock.data) + size_t(y) * size_t(lock.pitch);
    for (uint32_t x = 0; x < pixels->getWidth(); ++x) {
      row[4 * x] = 40;
      row[4 * x + 1] = 80;
      row[4 * x + 2] = 200;
      row[4 * x + 3] = uint8_t(255 - 25 * view);
    }
  }
  pixels->unlock(0);
}

std::string runTool(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

// "#RRGGBBAA" of one pixel in ImageMagick's text listing.
std::string pixelAt(const std::string& listing, int x, int y) {
  const std::string key = "\n" + std::to_string(x) + "," + std::to_string(y) + ": ";
  size_t at = listing.find(key);
  if (at == std::string::npos) return {};
  at = listing.find('#', at);
  return at == std::string::npos ? std::string() : listing.substr(at, 9);
}

TEST_F(TreeDeviceTest, BillboardCaptureWritesOneColumnPerView) {
  if (std::system("identify -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  TreeMeshTemplate* pine = makeTree(TreeFile(), "pine");
  pine->setBillboard(true);
  TreeRenderer* trees = treeRenderer();
  ASSERT_TRUE(trees->setBillboardPath("TreeMesh/Billboards"));
  std::filesystem::create_directories(files->path() + "/TreeMesh/Billboards");
  trees->setCaptureHook(&fillCapture);
  EXPECT_TRUE(trees->generateBillboard(pine));
  trees->setCaptureHook(nullptr);
  EXPECT_TRUE(pine->getBillboard());
  EXPECT_EQ(pine->getInstanceCount(), 0u);
  const std::string file = files->path() + "/TreeMesh/Billboards/pine.tga";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(runTool("identify -format '%wx%h' '" + file + "'"), "1024x128");
  const std::string listing = "\n" + runTool("convert '" + file + "' txt:-");
  // Alpha 255 - a; each channel x 255 / alpha, at most 255; alpha 0 keeps the colour.
  const struct {
    int view;
    const char* pixel;
  } expected[] = {{0, "#C8502800"}, {1, "#FFFFFF19"}, {4, "#FFCC6664"}, {7, "#FF743AAF"}};
  for (const auto& e : expected) {
    EXPECT_EQ(pixelAt(listing, e.view * 128 + 5, 7), e.pixel) << e.view;
  }
  pine->release();
}

// The capture's alpha pass hands the tree its drawer, which draws every range
// in a pass of its own: blending by the destination colour, no alpha test,
// whatever the tree set for its leaf and sprite ranges.
TEST_F(TreeDeviceTest, TheCaptureDrawerOverridesEveryRangeOfTheAlphaPass) {
  TreeMeshTemplate* pine = makeTree(TreeFile(), "pine");
  pine->setBillboard(true);
  TreeRenderer* trees = treeRenderer();
  ASSERT_TRUE(trees->setBillboardPath("TreeMesh/Billboards"));
  std::filesystem::create_directories(files->path() + "/TreeMesh/Billboards");
  enum { AlphaTest = 15, SourceBlend = 19, DestinationBlend = 20, Blend = 27, ColourWrite = 168 };
  std::map<uint32_t, uint32_t> state;
  for (uint32_t s : {AlphaTest, SourceBlend, DestinationBlend, Blend, ColourWrite})
    renderer->getDevice()->GetRenderState(d3d8::D3DRENDERSTATETYPE(s), &state[s]);
  const size_t mark = control->calls.size();
  // As the console command calls it, between frames: the capture opens its own scene.
  EXPECT_TRUE(trees->generateBillboard(pine));
  int alphaDraws = 0, colourDraws = 0;
  for (size_t i = mark; i < control->calls.size(); ++i) {
    const std::string& line = control->calls[i];
    unsigned which = 0, value = 0;
    if (std::sscanf(line.c_str(), "SetRenderState(%u, %u)", &which, &value) == 2) {
      state[which] = value;
    } else if (line.rfind("DrawIndexedPrimitive", 0) == 0) {
      if (state[ColourWrite] != 8) {
        ++colourDraws;
        continue;
      }
      ++alphaDraws;
      EXPECT_EQ(state[AlphaTest], 0u) << line;
      EXPECT_EQ(state[Blend], 1u) << line;
      EXPECT_EQ(state[SourceBlend], 9u) << line;
      EXPECT_EQ(state[DestinationBlend], 1u) << line;
    }
  }
  EXPECT_GT(alphaDraws, 0);
  EXPECT_EQ(alphaDraws, colourDraws);  // each range once in each pass
  pine->release();
}

TEST_F(TreeDeviceTest, SimpleShapesDrawTheirOwnBlocks) {
  auto* ball = new SimpleGeomTemplate();
  ball->setTesselation({4, 3});
  auto* shape = static_cast<SimpleGeom*>(static_cast<IGeometry*>(ball->createGeometry()));
  renderer->beginScene();
  const struct {
    SimpleGeomType type;
    const char* call;
  } cases[] = {{Sphere, "DrawPrimitive(4, "}, {Box, "DrawPrimitive(4, "}, {Plane, "DrawIndexedPrimitive(4, "}};
  for (const auto& c : cases) {
    shape->setType(c.type);
    const size_t mark = control->calls.size();
    shape->render();
    const auto draws = callsSince(mark, {"DrawPrimitive", "DrawIndexedPrimitive"});
    ASSERT_EQ(draws.size(), 1u) << c.type;
    EXPECT_EQ(draws[0].rfind(c.call, 0), 0u) << draws[0];
  }
  renderer->endScene();
  // No shape at all below two in a direction: nothing is drawn, nothing breaks.
  shape->setTesselation({1, 1});
  shape->setType(Sphere);
  const size_t mark = control->calls.size();
  shape->render();
  EXPECT_TRUE(callsSince(mark, {"DrawPrimitive", "DrawIndexedPrimitive"}).empty());
  shape->release();
  ball->release();
}

TEST(TreePrograms, SampleModProgramsAssemble) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(MESH_MODS_DIR) / "Shaders" / "Tree";
  for (const char* name : {"Sprite.vs", "SpriteFog.vs", "Billboard.vs"}) {
    const std::string source = orka::test::readWholeFile((folder / name).string());
    ASSERT_FALSE(source.empty()) << name;
    const auto assembly = d3d8::shader::assembleShader(source, name, d3d8::shader::ProgramKind::Vertex);
    EXPECT_TRUE(assembly.ok()) << assembly.diagnostics;
  }
}

}  // namespace

}  // namespace orka::tes2::geom::test
