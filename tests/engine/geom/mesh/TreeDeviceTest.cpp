// Trees on a device renderer over the headless device: blocks, the sprite
// and billboard programs, drawing, and the sample mod's tree programs.
#include <filesystem>

#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/RenderView.h"
#include "platform/d3d8/ShaderAssembler.h"
#include "tests/common/TempDir.h"
#include "tests/engine/geom/TreeFileWriter.h"
#include "tests/engine/geom/mesh/MeshTestSupport.h"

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
