// Reading ".sm" files made by the test-side writer.
#include "MeshTestSupport.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshSubShaderBuilder.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/IBlocks.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom::test {
namespace {

SmMaterial material(const std::string& name, uint32_t vertices, uint32_t flags = 0) {
  SmMaterial m;
  m.name = name;
  m.vertexCount = vertices;
  m.indexCount = 3;
  m.flags = flags;
  return m;
}

class StandardMeshTemplateTest : public MeshTest {
 protected:
  // Loads file "mesh" into a new template named "T"; null when the load fails.
  StandardMeshTemplate* load(const std::string& data) {
    writeFile("StandardMesh/mesh.sm", data);
    StandardMeshTemplate* t = makeTemplate("T", "mesh");
    if (!t->load()) {
      t->release();
      return nullptr;
    }
    return t;
  }
};

TEST_F(StandardMeshTemplateTest, VersionsEightToTenLoadOthersFail) {
  const SmLod lod{material("a", 200)};
  for (uint32_t version : {7u, 8u, 9u, 10u, 11u}) {
    SCOPED_TRACE(version);
    StandardMeshTemplate* t = load(smFile(version, {lod}));
    EXPECT_EQ(t != nullptr, version >= 8 && version <= 10);
    if (!t) continue;
    EXPECT_EQ(t->getVersion(), version);
    EXPECT_EQ(t->getLodCount(), 1);
    // Version 8 ends after its lods: no portal section.
    EXPECT_EQ(t->getPortalMesh() != nullptr, version > 8);
    t->release();
  }
}

TEST_F(StandardMeshTemplateTest, ShadowFlagZeroStillReadsThePortalAndShadowLodsFillSlotsBackwards) {
  StandardMeshTemplate* t = load(smFile(9, {{material("a", 200)}}));
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->getPortalMesh(), nullptr);
  EXPECT_EQ(t->getPortalMesh()->getPolygonCount(), 1);
  EXPECT_TRUE(t->getShadowLods().empty());
  t->release();

  t = load(smFile(9, {{material("a", 200)}}, {{material("A", 3)}, {material("B", 4)}, {material("C", 5)}}));
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->getShadowLods().size(), 3u);
  EXPECT_EQ(t->getShadowLods()[0][0]->name, "C");
  EXPECT_EQ(t->getShadowLods()[1][0]->name, "B");
  EXPECT_EQ(t->getShadowLods()[2][0]->name, "A");
  ASSERT_NE(t->getShadowLods()[0][0]->vertexBlock, nullptr);
  EXPECT_EQ(t->getShadowLods()[0][0]->vertexBlock->getVertexCount(), 5u);
  EXPECT_EQ(t->getPortalMesh()->getPolygonCount(), 1);
  t->release();
}

TEST_F(StandardMeshTemplateTest, LodSkipping) {
  struct Case {
    const char* what;
    uint32_t version;
    bool lightmap;
    std::vector<uint32_t> lastVertices;  // vertex count of each lod's last material
    int kept;
    float distance1;  // lod distance 1 afterwards
  };
  const Case cases[] = {
      {"a lightmapped file keeps lod 0", 10, true, {500, 400, 300}, 1, 150.0f},
      {"lod 1 ending with 80 vertices ends the kept lods", 9, false, {500, 80, 300, 200}, 2, 450.0f},
      {"all large lods stay", 9, false, {500, 400, 300}, 3, 150.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SmLod> lods;
    for (uint32_t v : c.lastVertices) lods.push_back({material("first", 300), material("last", v)});
    StandardMeshTemplate* t = load(smFile(c.version, lods, {}, c.lightmap));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getLodCount(), c.kept);
    EXPECT_EQ(t->getLodDistance(0), 0.0f);
    if (c.kept > 1) {
      EXPECT_EQ(t->getLodDistance(1), c.distance1);
    }
    EXPECT_EQ(t->getLodDistance(5), 0.0f);  // not below the lod count
    for (const auto& lod : t->getLods())
      for (const auto& m : lod) EXPECT_NE(m->vertexBlock, nullptr);
    t->release();
  }
}

TEST_F(StandardMeshTemplateTest, MoreThanTenLodsKeepTenAndDistancesStopAtTen) {
  std::vector<SmLod> lods(12, SmLod{material("m", 300)});
  StandardMeshTemplate* t = load(smFile(9, lods));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getLodCount(), 10);
  EXPECT_TRUE(loggedPrefix("mesh.sm has 12 lods"));
  t->setLodDistance(10, 5.0f);
  t->setLodDistance(9, 7.0f);
  EXPECT_EQ(t->getLodDistance(9), 7.0f);
  t->release();
}

TEST_F(StandardMeshTemplateTest, MergedModeMakesOneMaterialPerLod) {
  g_simplifyMeshes = 1;
  // Lods ending with fewer than 100 vertices would end the kept lods.
  const SmLod five{material("a", 100), material("b", 100), material("c", 100), material("d", 100),
                   material("e", 100)};
  const SmLod two{material("small", 100), material("large", 200)};
  StandardMeshTemplate* t = load(smFile(9, {five, two}));
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->getLodCount(), 2);
  ASSERT_EQ(t->getLods()[0].size(), 1u);
  EXPECT_EQ(t->getLods()[0][0]->name, "/StandardMesh/SimplifiedMesh/SimplifiedMesh_Material0");
  ASSERT_NE(t->getLods()[0][0]->vertexBlock, nullptr);
  EXPECT_EQ(t->getLods()[0][0]->vertexBlock->getVertexCount(), 500u);
  EXPECT_EQ(t->getLods()[0][0]->indexBlock->getIndexCount(), 15u);
  ASSERT_EQ(t->getLods()[1].size(), 1u);
  EXPECT_EQ(t->getLods()[1][0]->name, "large");

  // The indexes of later materials are moved past the earlier vertices.
  auto* indexes = queryAs<IDeviceIndexBlock>(t->getLods()[1][0]->indexBlock, IID_IDeviceIndexBlock);
  ASSERT_NE(indexes, nullptr);
  uint8_t* data = nullptr;
  ASSERT_EQ(indexes->getDeviceBuffer()->Lock(indexes->getFirstIndex() * 2, 12, &data, 0), d3d8::D3D_OK);
  const auto* index = reinterpret_cast<const uint16_t*>(data);
  EXPECT_EQ(std::vector<uint16_t>(index, index + 6), (std::vector<uint16_t>{0, 1, 2, 100, 101, 102}));
  indexes->getDeviceBuffer()->Unlock();
  t->release();
}

TEST_F(StandardMeshTemplateTest, MergedModeKeepsLodsThatCannotMergePerMaterial) {
  g_simplifyMeshes = 1;
  SmMaterial otherLayout = material("b", 100);
  otherLayout.format = 0x2411;
  otherLayout.stride = 40;
  const SmLod mixed{material("a", 100), otherLayout};
  const SmLod huge{material("a", 40000), material("b", 30000)};
  StandardMeshTemplate* t = load(smFile(9, {mixed, huge}));
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(logged("b format diff. 32 != 40 : 1041 !=  9233"));
  ASSERT_EQ(t->getLodCount(), 2);
  EXPECT_EQ(t->getLods()[0].size(), 2u);
  EXPECT_EQ(t->getLods()[1].size(), 2u);
  EXPECT_NE(t->getLods()[1][1]->vertexBlock, nullptr);
  t->release();
}

TEST_F(StandardMeshTemplateTest, MaterialNamesBindSubShadersAndSetTheTransparencyClass) {
  writeFile("StandardMesh/mesh.tsh",
            "subshader \"glass\" \"StandardMesh\" { transparent true; }\n"
            "subshader \"wall\" \"StandardMesh\" { lighting false; }\n");
  writeFile("Shared.tsh", "subshader \"metal\" \"StandardMesh\" { envmap true; }\n");
  StandardMeshTemplate* t = load(smFile(9, {{material("wall", 200), material("/Shared/metal", 200)}}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getTransparencyClass(), 1);
  auto* wall = dynamic_cast<StandardMeshSubShader*>(t->getLods()[0][0]->subShader);
  auto* metal = dynamic_cast<StandardMeshSubShader*>(t->getLods()[0][1]->subShader);
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(metal, nullptr);
  EXPECT_EQ(wall->getName(), "wall");
  EXPECT_FALSE(wall->lighting);
  EXPECT_TRUE(metal->environmentMap);
  t->release();

  t = load(smFile(9, {{material("wall", 200), material("glass", 200)}}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getTransparencyClass(), 2);
  t->release();
  t = load(smFile(9, {{material("wall", 200), material("fade", 200, c_fadeInMaterial)}}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getTransparencyClass(), 2);
  t->release();
}

TEST_F(StandardMeshTemplateTest, BrokenFilesFailWithAMessageAndNeverCrash) {
  const std::string whole = smFile(9, {{material("a", 200), material("b", 150)}, {material("c", 120)}},
                                   {{material("s", 4)}});
  for (size_t cut = 0; cut < whole.size(); cut += 7) {
    StandardMeshTemplate* t = load(whole.substr(0, cut));
    EXPECT_EQ(t, nullptr) << cut;
    if (t) t->release();
  }
  // A collision class the registry cannot make: no length to skip, so the load fails naming it.
  SmWriter w;
  w.header(9).u32(1).u32(1).u32(0x12345678).lods({{material("a", 200)}}).u32(0).u32(0);
  EXPECT_EQ(load(w.out), nullptr);
  EXPECT_TRUE(logged("mesh.sm: collision class 305419896 cannot be created"));
  // A vertex count far past the file.
  SmWriter big;
  big.header(8).u32(0).u32(1).u32(1).text("a").bytes(std::string(12, '\0'));
  big.u32(4).u32(0x411).u32(32).u32(0x7fffffff).u32(3).u32(0);
  EXPECT_EQ(load(big.out), nullptr);
}

TEST_F(StandardMeshTemplateTest, FactoryStateAndFacets) {
  IBase* scalable = g_classManager->createInstance(CLSID_StandardMeshTemplate, IID_IScalable, nullptr);
  ASSERT_NE(scalable, nullptr);
  const Vec3 scale = static_cast<IScalable*>(scalable)->getScale();
  EXPECT_EQ(scale.x, 1.0f);
  EXPECT_EQ(scale.z, 1.0f);
  scalable->release();
  EXPECT_EQ(g_classManager->createInstance(CLSID_StandardMeshTemplate, 0x1234, nullptr), nullptr);

  StandardMeshTemplate* t = makeTemplate("T", "none");
  EXPECT_EQ(t->getLodCount(), 0);
  EXPECT_EQ(t->getLodDistanceEntry(3), 450.0f);
  EXPECT_EQ(t->getLodDistance(3), 0.0f);  // not below the lod count
  EXPECT_EQ(t->getTextureFadeMaxDist(), 200.0f);
  EXPECT_FLOAT_EQ(t->getTextureFadeInverseSquare(), 1.0f / 40000.0f);
  EXPECT_EQ(t->getCullFactor(), 0.03f);
  EXPECT_EQ(t->getPath(), "StandardMesh/");
  EXPECT_NE(t->queryInterface(IID_IFileTemplate), nullptr);
  EXPECT_EQ(t->queryInterface(IID_IStandardMeshTemplate), t->queryInterface(IID_IGeometryTemplate));
  auto* writer = static_cast<IScriptWriter*>(t->queryInterface(IID_IScriptWriter));
  EXPECT_FALSE(writer->writeScript(nullptr));
  EXPECT_EQ(t->createGeometry(), nullptr);  // no file
  t->release();
}

}  // namespace
}  // namespace orka::tes2::geom::test
