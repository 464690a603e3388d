// AI meshes on disk: standard meshes under "AIMeshes/" written with the
// project's .sm writer, converted into ".aim" files and read back.
#include "ai/bot/world/AIMeshCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/bot/console/AIConsoleCommand.h"
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/CollisionModule.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/SimpleCollisionMesh.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/PathMapDoubles.h"
#include "tests/common/TempDir.h"
#include "tools/content/StandardMeshFile.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace geom = orka::tes2::geom;
using tes2::Vec3;

namespace {

using MeshTriangle = std::array<Vec3, 3>;

// A version-10 standard mesh whose only collision lod holds the triangles
// (each with corners of its own), with no render lods.
std::string aiMeshFile(const std::vector<MeshTriangle>& triangles) {
  orka::content::SmWriter w;
  w.header(10).u32(1).u32(1).u32(geom::CLSID_SimpleCollisionMesh);
  w.u32(5).u32(uint32_t(triangles.size() * 3));
  for (const MeshTriangle& t : triangles)
    for (const Vec3& p : t) w.f32(p.x).f32(p.y).f32(p.z).u32(0);
  w.u32(uint32_t(triangles.size()));
  auto u16 = [&](uint32_t v) { w.bytes(std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}); };
  for (size_t i = 0; i < triangles.size(); ++i) {
    // Corners past the 16-bit vertex numbers share the first triangle's.
    const uint32_t first = i * 3 + 2 < 65536 ? uint32_t(i * 3) : 0;
    u16(first), u16(first + 1), u16(first + 2), u16(0);
  }
  // An empty split-plane tree: no references, nodes or faces; a bare root.
  w.u32(0).u32(0).u32(0);
  for (int i = 0; i < 6; ++i) w.f32(0.0f);
  w.u32(0).bytes(std::string(2, '\0'));
  w.lods({}).u32(0).u32(0);  // no render lods, no shadow lods, no portal
  return w.out;
}

std::vector<MeshTriangle> meshTriangles(int count) {
  std::vector<MeshTriangle> list;
  for (int i = 0; i < count; ++i) {
    const float f = float(i);
    list.push_back({Vec3(f, 0.5f, 1), Vec3(f + 1, 2, 3), Vec3(f, -4, 5.25f)});
  }
  return list;
}

class AIMeshCacheTest : public ::testing::Test {
 protected:
  AIMeshCacheTest() : m_registry(tes2::createClassManager()), m_previous(tes2::g_classManager) {
    tes2::g_classManager = m_registry;
    for (tes2::IModule* module : {tes2::createCoreModule(), geom::createCollisionModule()}) {
      m_registry->registerModule(module);
      module->release();
    }
    m_registry->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
    geom::g_standardMeshGeometryPool = tes2::createMemoryPool(geom::c_standardMeshGeometryBlock, 64 * 1024);
  }
  ~AIMeshCacheTest() override {
    delete IAIMeshManager::instance();
    geom::g_standardMeshGeometryPool->release();
    geom::g_standardMeshGeometryPool = nullptr;
    m_registry->release();
    tes2::g_classManager = m_previous;
  }

  void writeMesh(const std::string& name, int count) {
    files.mkdir("AIMeshes");
    files.write("AIMeshes/" + name, aiMeshFile(meshTriangles(count)));
  }
  bool exists(const std::string& name) { return std::filesystem::exists(std::filesystem::path(files.path()) / name); }
  std::string compileOutput() {
    testing::internal::CaptureStdout();
    compileAIMeshes();
    return testing::internal::GetCapturedStdout();
  }

  tes2::test::DiskFiles files;
  orka::ks::ai::test::ErrorLog errors;

 private:
  tes2::IClassManager* m_registry;
  tes2::IClassManager* m_previous;
};

TEST_F(AIMeshCacheTest, ThreeTrianglesMakeA110ByteFileInMeshOrder) {
  writeMesh("tri_a1.sm", 3);
  EXPECT_EQ(compileOutput(), "");
  ASSERT_TRUE(exists("AIMeshes/tri_a1.aim"));
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(files.path()) / "AIMeshes/tri_a1.aim"), 110u);

  std::istringstream count(orka::ks::ai::test::toolOutput("od -A n -t u2 -N 2 AIMeshes/tri_a1.aim"));
  int n = 0;
  if (!(count >> n)) GTEST_SKIP() << "no od";
  EXPECT_EQ(n, 3);
  std::istringstream floats(orka::ks::ai::test::toolOutput("od -A n -t f4 -j 2 AIMeshes/tri_a1.aim"));
  std::vector<float> read;
  for (float f; floats >> f;) read.push_back(f);
  std::vector<float> expected;
  for (const MeshTriangle& t : meshTriangles(3))
    for (const Vec3& p : t) expected.insert(expected.end(), {p.x, p.y, p.z});
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(errors.texts().empty());
}

// The same through the console, as a level designer runs it once the AI is made.
TEST_F(AIMeshCacheTest, TheConsoleCommandConvertsAfterAIInit) {
  writeMesh("box.sm", 3);
  tes2::consoleDictionary().registerCommands(orka::ks::ai::aiCommandList());
  tes2::io::OldConsole console;
  auto run = [&](const std::string& statement) {
    std::string result;
    console.execute(statement, result, tes2::c_totalAccess);
    return result;
  };
  EXPECT_EQ(run("AI.reset"), "AI reseted.");
  EXPECT_EQ(run("AI.compileAIMeshes"), "Unknown object or method!") << "before AI.init";
  EXPECT_FALSE(exists("AIMeshes/box.aim"));
  run("AI.init 0");
  testing::internal::CaptureStdout();
  EXPECT_EQ(run("AI.compileAIMeshes"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(run("AI.kill"), "AI shut down.");
  tes2::consoleDictionary().unregisterCommands(orka::ks::ai::aiCommandList());
  ASSERT_TRUE(exists("AIMeshes/box.aim"));
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(files.path()) / "AIMeshes/box.aim"), 110u);
  std::istringstream count(orka::ks::ai::test::toolOutput("od -An -t u2 -N2 AIMeshes/box.aim"));
  int n = 0;
  if (!(count >> n)) GTEST_SKIP() << "no od";
  EXPECT_EQ(n, 3);
}

TEST_F(AIMeshCacheTest, ConvertedFilesAreReadForTheirGeometryNames) {
  writeMesh("jeep_a1.sm", 3);
  std::string crate(38, '\0');  // a count of 1 and one triangle's zeros
  crate[0] = '\x01';
  files.write("AIMeshes/crate_a1.aim", crate);
  compileOutput();
  EXPECT_TRUE(exists("AIMeshes/jeep_a1.aim"));
  AIMeshTriangles mesh;
  ASSERT_TRUE(readAIMesh("jeep_m1", mesh));
  ASSERT_EQ(mesh.count(), 3u);
  EXPECT_EQ(mesh.corners[4].y, 2.0f);
  ASSERT_TRUE(readAIMesh("crate", mesh));
  EXPECT_EQ(mesh.count(), 1u);
  EXPECT_EQ(aiMeshNameOf("tank_hull_m1"), "tank_hull_a1");
  EXPECT_FALSE(readAIMesh("missing_m1", mesh));
  EXPECT_TRUE(errors.texts().empty()) << "a missing file is reported nowhere";

  // A copy cut to 100 bytes holds fewer triangles than its count.
  std::string data = orka::test::readWholeFile(files.path() + "/AIMeshes/jeep_a1.aim");
  ASSERT_GE(data.size(), 100u);
  files.write("AIMeshes/cut_a1.aim", data.substr(0, 100));
  EXPECT_FALSE(readAIMesh("cut", mesh));
  EXPECT_EQ(errors.texts().size(), 1u);
}

TEST_F(AIMeshCacheTest, AMeshTooLargeForTheCountIsSkippedAndTheNextConverted) {
  writeMesh("big_a1.sm", 70000);
  writeMesh("small_a1.sm", 1);
  files.write("AIMeshes/broken_a1.sm", "not a mesh");
  compileOutput();
  EXPECT_FALSE(exists("AIMeshes/big_a1.aim"));
  EXPECT_FALSE(exists("AIMeshes/broken_a1.aim"));
  EXPECT_TRUE(exists("AIMeshes/small_a1.aim"));
  size_t named = 0;
  for (const std::string& e : errors.texts()) named += e.find("big_a1.sm: 70000 triangles") != std::string::npos;
  EXPECT_EQ(named, 1u) << "one message naming the file";
}

TEST_F(AIMeshCacheTest, AnEmptyFolderSaysSoAndAFailedNameIsNotLoadedAgain) {
  files.mkdir("AIMeshes");
  EXPECT_EQ(compileOutput(), "No *.sm files in AIMeshes directory!\n");
  ASSERT_NE(IAIMeshManager::instance(), nullptr) << "the cache made stays registered";

  delete IAIMeshManager::instance();
  AIMeshCache cache;
  EXPECT_EQ(IAIMeshManager::instance(), &cache);
  EXPECT_EQ(cache.findMesh("late_a1"), nullptr);
  writeMesh("late_a1.sm", 1);
  EXPECT_EQ(cache.findMesh("late_a1"), nullptr) << "remembered as missing";
  geom::ICollisionMesh* fresh = cache.findMesh("fresh");
  EXPECT_EQ(fresh, nullptr);
  writeMesh("once_a1.sm", 2);
  geom::ICollisionMesh* once = cache.findMesh("once_a1");
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->getFaceCount(), 2);
  EXPECT_EQ(cache.findMesh("once_a1"), once);
  EXPECT_EQ(cache.size(), 3u);
}

}  // namespace
