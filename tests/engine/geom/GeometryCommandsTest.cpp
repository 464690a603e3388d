// The geometry console commands driven as a script, against a golden transcript.
#include <gtest/gtest.h>

#include "engine/core/ConsoleCommand.h"
#include "engine/geom/GeometryTemplateCommands.h"
#include "engine/geom/AnimatedMeshTemplate.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/SimpleGeom.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/io/OldConsole.h"
#include "tests/engine/geom/GeomRegistry.h"
#include "tests/engine/geom/GeomTestSupport.h"
#include "tools/content/TreeMeshFile.h"

using namespace orka::content;

using namespace orka::tes2;
using namespace orka::tes2::geom;
using namespace orka::tes2::geom::test;

namespace {

IGeometry* s_active = nullptr;

class GeometryCommandsTest : public GeomFolderTest {
 protected:
  void SetUp() override {
    GeomFolderTest::SetUp();
    setActiveGeometrySource([] { return s_active; });
  }
  void TearDown() override {
    setActiveGeometrySource(nullptr);
    s_active = nullptr;
    g_geometryTemplateManager->deleteAll();
    GeomFolderTest::TearDown();
  }
  // Each line with its answer, as a console session shows them.
  std::string transcript(const std::vector<std::string>& lines, ConsoleAccess access = c_totalAccess) {
    std::string out;
    for (const std::string& line : lines) {
      std::string result;
      io::getMainConsole()->execute(line, result, access);
      out += "> " + line + "\n" + (result.empty() ? "" : result + "\n");
    }
    return out;
  }
  GeomRegistry m_registry;
};

TEST_F(GeometryCommandsTest, GoldenSession) {
  writeFile("TreeMesh/pine.tm", TreeFile().bytes());
  const std::string setup = transcript({
      "GeometryTemplate.create TreeMesh pine",
      "GeometryTemplate.file pine",
      "GeometryTemplate.billboardResolution",
      "GeometryTemplate.billboardResolution 256,64,4",
      "GeometryTemplate.billboardResolution",
      "GeometryTemplate.swayEnable",
      "GeometryTemplate.scale 2/2/2",
      "GeometryTemplate.setLodRange 0 0 1 150 2 300",
      "GeometryTemplate.create SimpleGeom ball",
      "GeometryTemplate.type box",
      "GeometryTemplate.type",
      "GeometryTemplate.type Cube",
      "GeometryTemplate.type",
      "GeometryTemplate.tesselation 8/6",
      "GeometryTemplate.tesselation",
      "GeometryTemplate.create StandardMesh crate",
      "GeometryTemplate.lods",
      "GeometryTemplate.lods 3",
      "GeometryTemplate.setLodDistance 3 450",
      "GeometryTemplate.getLodDistance 3",
      "GeometryTemplate.setLodDistance 12 5",
      "GeometryTemplate.billboardResolution",
      "treeRenderer.textureLodBias",
  });
  EXPECT_EQ(setup,
            "> GeometryTemplate.create TreeMesh pine\npine\n"
            "> GeometryTemplate.file pine\n"
            "> GeometryTemplate.billboardResolution\n128/128/8\n"
            "> GeometryTemplate.billboardResolution 256,64,4\n"
            "> GeometryTemplate.billboardResolution\n256/64/4\n"
            "> GeometryTemplate.swayEnable\n0\n"
            "> GeometryTemplate.scale 2/2/2\n"
            "> GeometryTemplate.setLodRange 0 0 1 150 2 300\n"
            "> GeometryTemplate.create SimpleGeom ball\nball\n"
            "> GeometryTemplate.type box\n"
            "> GeometryTemplate.type\nBox\n"
            "> GeometryTemplate.type Cube\n"
            "> GeometryTemplate.type\nSphere\n"
            "> GeometryTemplate.tesselation 8/6\n"
            "> GeometryTemplate.tesselation\n8/6\n"
            "> GeometryTemplate.create StandardMesh crate\ncrate\n"
            "> GeometryTemplate.lods\n0\n"
            "> GeometryTemplate.lods 3\nProperty is only readable!\n"
            "> GeometryTemplate.setLodDistance 3 450\n"
            "> GeometryTemplate.getLodDistance 3\n0\n"
            "> GeometryTemplate.setLodDistance 12 5\n"
            "> GeometryTemplate.billboardResolution\nUnknown object or method!\n"
            "> treeRenderer.textureLodBias\n1.9\n");
  EXPECT_TRUE(logged("GeometryTemplate: lod index 12 is outside 0..9"));

  // Object commands reach whatever geometry the active object has.
  auto* pine = static_cast<TreeMeshTemplate*>(g_geometryTemplateManager->getTemplate("pine"));
  auto* ball = static_cast<SimpleGeomTemplate*>(g_geometryTemplateManager->getTemplate("ball"));
  ASSERT_TRUE(pine && ball);
  auto* tree = static_cast<TreeMeshGeometry*>(pine->createGeometry());
  auto* shape = static_cast<SimpleGeom*>(static_cast<IGeometry*>(ball->createGeometry()));
  ASSERT_TRUE(tree && shape);
  s_active = tree;
  const std::string onTree = transcript({"Object.geometry.color 1/0/0", "Object.geometry.color",
                                         "Object.geometry.tesselation", "Object.geometry.reload"});
  EXPECT_EQ(onTree,
            "> Object.geometry.color 1/0/0\n> Object.geometry.color\n1/0/0\n"
            "> Object.geometry.tesselation\nUnknown object or method!\n"
            "> Object.geometry.reload\nUnknown object or method!\n");
  s_active = shape;
  const std::string onShape = transcript({"Object.geometry.color 1/0/0", "Object.geometry.color",
                                          "Object.geometry.applySwayForce 1", "Object.geometry.type plane",
                                          "Object.geometry.type"});
  EXPECT_EQ(onShape,
            "> Object.geometry.color 1/0/0\n> Object.geometry.color\n1/0/0\n"
            "> Object.geometry.applySwayForce 1\nUnknown object or method!\n"
            "> Object.geometry.type plane\n> Object.geometry.type\nPlane\n");
  s_active = nullptr;
  tree->release();
  shape->release();
}

TEST_F(GeometryCommandsTest, AccessSkinAndSwitches) {
  // The skin command reaches animated mesh templates only.
  EXPECT_EQ(transcript({"GeometryTemplate.create AnimatedMesh soldier", "GeometryTemplate.setSkin Skins/soldier.skn",
                        "GeometryTemplate.lods", "GeometryTemplate.create SimpleGeom ball",
                        "GeometryTemplate.setSkin Skins/other.skn"}),
            "> GeometryTemplate.create AnimatedMesh soldier\nsoldier\n> GeometryTemplate.setSkin Skins/soldier.skn\n"
            "> GeometryTemplate.lods\n0\n> GeometryTemplate.create SimpleGeom ball\nball\n"
            "> GeometryTemplate.setSkin Skins/other.skn\nUnknown object or method!\n");
  auto* soldier = static_cast<AnimatedMeshTemplate*>(
      static_cast<StandardMeshTemplate*>(g_geometryTemplateManager->getTemplate("soldier")));
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->getSkinFile(), "Skins/soldier.skn");

  EXPECT_EQ(transcript({"Renderer.simplifyMeshes 1", "Renderer.simplifyMeshes", "StandardMesh.enable",
                        "StandardMesh.drawCollisionLods"},
                       c_endUserAccess),
            "> Renderer.simplifyMeshes 1\n> Renderer.simplifyMeshes\n1\n"
            "> StandardMesh.enable\nUnauthorised method!\n"
            "> StandardMesh.drawCollisionLods\nUnauthorised method!\n");
  EXPECT_EQ(g_simplifyMeshes, 1);
  g_simplifyMeshes = 0;
  EXPECT_EQ(transcript({"StandardMesh.drawCollisionLods 2", "StandardMesh.drawCollisionLods -1",
                        "StandardMesh.drawCollisionLods", "ParticleSystem.cullFactorScale"}),
            "> StandardMesh.drawCollisionLods 2\n> StandardMesh.drawCollisionLods -1\n"
            "> StandardMesh.drawCollisionLods\n-1\n> ParticleSystem.cullFactorScale\n1\n");
  // The billboard folder stays inside the game's folders.
  EXPECT_EQ(transcript({"treeRenderer.billboardPath ../../etc", "treeRenderer.billboardPath TreeMesh/Billboards",
                        "treeRenderer.billboardPath"}),
            "> treeRenderer.billboardPath ../../etc\n> treeRenderer.billboardPath TreeMesh/Billboards\n"
            "> treeRenderer.billboardPath\nTreeMesh/Billboards\n");
}

}  // namespace
