// buildSkin on a loaded animated mesh: the vertices come from the mesh
// template, and the skin read back with the bundle's own skeleton gives them
// back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Mat4.h"
#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/Skin.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "tests/common/TempDir.h"
#include "tests/engine/geom/mesh/MeshTestSupport.h"

namespace orka::ks::test {
namespace {

using tes2::Mat4;
using tes2::Vec3;
namespace geom = tes2::geom;

class BuildSkinTest : public geom::test::MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    geom::createSkeletonPools();
  }
  void TearDown() override {
    if (bundle) bundle->release();
    geom::releaseSkeletonPools();
    MeshTest::TearDown();
  }
  // An animated mesh template named "arm" of those vertices.
  void addMesh(const std::vector<std::vector<float>>& points) {
    writeFile("StandardMesh/arm.sm", content::smFile(9, {{content::smPositions("skin", points)}}));
    geom::IGeometryTemplate* mesh = geom::g_geometryTemplateManager->createTemplate(geom::CLSID_AnimatedMeshTemplate, "arm");
    ASSERT_NE(mesh, nullptr);
    auto* file = static_cast<geom::IFileTemplate*>(mesh->queryInterface(geom::IID_IFileTemplate));
    ASSERT_TRUE(file && file->setFile("arm"));
  }
  void addBone(const char* part, const Vec3& position) {
    bundle->addTemplate(part);
    Mat4 placement;
    placement.setRow(3, position, 1.0f);
    bundle->setChildTransform(placement, bundle->lastChildIndex());
    bundle->useAsBone(Vec3(0, 0, 0));
  }
  std::string read(const std::string& name) const { return orka::test::readWholeFile(files->path() + "/" + name); }

  AnimatedBundleTemplate* bundle = new AnimatedBundleTemplate();
};

TEST_F(BuildSkinTest, SkinOfTheMeshVerticesReadsBackThroughTheBundleSkeleton) {
  const std::vector<Vec3> near = {{2.5f, 3.5f, 1}, {1.5f, 2.2f, 1.25f}, {-1, -1.5f, 4.5f}};
  addMesh({{2.5f, 3.5f, 1}, {1.5f, 2.2f, 1.25f}, {-1, -1.5f, 4.5f}, {9, 9, 9}});
  addBone("upper", Vec3(2, 3, 1));
  bundle->setBoneOriginOffset(Vec3(0, 0.2f, 0));
  addBone("lower", Vec3(-1, -2, 4));

  // Nearer than every vertex: no records, only the bone names.
  bundle->checkBoneDistance = 0.1f;
  ASSERT_TRUE(bundle->buildSkin("arm", "Skins/none.skn"));
  const std::string none = read("Skins/none.skn");
  EXPECT_EQ(none, std::string("\x01\0\0\0\0\0\0\0\x02\0\x06\0bone0\0\x06\0bone1\0", 26));

  bundle->checkBoneDistance = 1.5f;
  ASSERT_TRUE(bundle->buildSkin("arm", "Skins/arm.skn"));
  ASSERT_TRUE(bundle->buildSkeleton("Skeletons/arm.ske"));
  bundle->createSkeleton("Skeletons/arm.ske");
  ASSERT_NE(bundle->skeleton(), nullptr);
  bool ok = false;
  geom::Skin skin("Skins/arm.skn", ok, nullptr);
  ASSERT_TRUE(ok);
  ASSERT_EQ(skin.getVertices().size(), near.size());  // the far vertex has no record
  std::vector<Vec3> positions;
  ASSERT_TRUE(skin.skinVertices(*bundle->skeleton(), positions, {0, 1, 2}, false));
  for (size_t i = 0; i < near.size(); ++i) {
    EXPECT_NEAR(positions[i].x, near[i].x, 1e-5f) << i;
    EXPECT_NEAR(positions[i].y, near[i].y, 1e-5f) << i;
    EXPECT_NEAR(positions[i].z, near[i].z, 1e-5f) << i;
  }
}

TEST_F(BuildSkinTest, NoFileWithoutAnAnimatedMeshOfThatName) {
  addBone("upper", Vec3(0, 0, 0));
  EXPECT_FALSE(bundle->buildSkin("arm", "Skins/a.skn"));
  // A mesh of another class under the name.
  ASSERT_NE(geom::g_geometryTemplateManager->createTemplate(geom::CLSID_StandardMeshTemplate, "plain"), nullptr);
  EXPECT_FALSE(bundle->buildSkin("plain", "Skins/b.skn"));
  // An animated mesh whose file is missing cannot give its vertices.
  ASSERT_NE(geom::g_geometryTemplateManager->createTemplate(geom::CLSID_AnimatedMeshTemplate, "gone"), nullptr);
  EXPECT_FALSE(bundle->buildSkin("gone", "Skins/c.skn"));
  for (const char* name : {"Skins/a.skn", "Skins/b.skn", "Skins/c.skn"}) EXPECT_EQ(read(name), "") << name;
}

}  // namespace
}  // namespace orka::ks::test
