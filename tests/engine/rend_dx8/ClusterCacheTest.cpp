#include <filesystem>
#include <fstream>
#include <tuple>

#include "BlockTestSupport.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/CacheManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/d3d8/D3D8.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::test {
namespace {

namespace fs = std::filesystem;

uint32_t le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Cache files in a fresh folder: the cache manager reads and writes
// "Cache/<name>.cache" below the working folder.
class ClusterCacheTest : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    previous = fs::current_path();
    fs::current_path(folder.path());
    fileSystem = new io::Win32FileSystem();
    auto* cache = new io::CacheManager();
    cache->setFileSystem(fileSystem);
    io::g_cacheManager = cache;
    io::g_asyncMultiStreamer = new io::AsyncMultiStreamer();
  }
  void TearDown() override {
    BlockTest::TearDown();
    io::g_asyncMultiStreamer->release();
    io::g_asyncMultiStreamer = nullptr;
    io::g_cacheManager->release();
    io::g_cacheManager = nullptr;
    fileSystem->release();
    fs::current_path(previous);
  }
  // A closed cluster "StandardMesh/tank" of two vertex blocks and one index block, filled.
  BlockCluster* makeTank(bool caching = true) {
    renderer->beginBlockCluster("StandardMesh/tank", 0, 0, "");
    a = renderer->createVertexBlock(BUStatic, VFPosition | VFDiffuse | VFTex0Size2, 3);
    b = renderer->createVertexBlock(BUManaged, VFPosition, 2);
    i = renderer->createIndexBlock(BUManaged, false, 6);
    renderer->endBlockCluster();
    BlockCluster* cluster = manager->findCluster("StandardMesh/tank");
    cluster->setCachingEnabled(caching);
    EXPECT_TRUE(fill(a, 10) && fill(b, 100) && fill(i, 200));
    return cluster;
  }
  void releaseTank() {
    for (IBase* block : {static_cast<IBase*>(a), static_cast<IBase*>(b), static_cast<IBase*>(i)}) block->release();
  }
  std::string cacheFile() const { return folder.path().string() + "/Cache/StandardMesh/tank.cache"; }

  orka::test::TempDir folder;
  fs::path previous;
  io::Win32FileSystem* fileSystem = nullptr;
  IVertexBlock* a = nullptr;
  IVertexBlock* b = nullptr;
  IIndexBlock* i = nullptr;
};

TEST_F(ClusterCacheTest, SaveWritesTheHeaderAndTheBlocks) {
  startBlocks();
  BlockCluster* cluster = makeTank();
  ASSERT_TRUE(cluster->save());
  const std::string bytes = orka::test::readWholeFile(cacheFile());
  ASSERT_EQ(bytes.size(), 40u + 72 + 24 + 12);
  const uint32_t header[10] = {3, 0x142, BUStatic, 72, 0x2, BUManaged, 24, 0, BUManaged, 12};
  for (size_t n = 0; n < 10; ++n) EXPECT_EQ(le32(bytes, 4 * n), header[n]) << n;
  // Formats in the order their mappers came, then the index blocks.
  EXPECT_EQ(uint8_t(bytes[40]), 10);
  EXPECT_EQ(uint8_t(bytes[40 + 72]), 100);
  EXPECT_EQ(uint8_t(bytes[40 + 96]), 200);
  EXPECT_EQ(cluster->getCacheSize(), 108u);
  EXPECT_TRUE(cluster->saveIfFilled());
  releaseTank();
}

TEST_F(ClusterCacheTest, UnloadAndLoadRestoreEveryBlock) {
  startBlocks();
  BlockCluster* cluster = makeTank();
  const auto before = std::make_tuple(deviceBytes(a), deviceBytes(b), deviceBytes(i));
  ASSERT_TRUE(cluster->save());
  EXPECT_TRUE(cluster->isCached());
  ASSERT_TRUE(cluster->unload());
  EXPECT_TRUE(cluster->isUnloaded());
  EXPECT_EQ(static_cast<IDeviceVertexBlock*>(a->queryInterface(IID_IDeviceVertexBlock))->getDeviceBuffer(), nullptr);

  io::IStreamQueue* queue = cluster->startLoad();
  ASSERT_NE(queue, nullptr);
  EXPECT_FALSE(cluster->isUnloaded());  // every block has a buffer again
  for (int n = 0; n < 1000 && !queue->isDone(); ++n) io::g_asyncMultiStreamer->update();
  ASSERT_TRUE(queue->isDone());
  EXPECT_TRUE(cluster->finishLoad(queue));
  queue->release();
  EXPECT_EQ(std::make_tuple(deviceBytes(a), deviceBytes(b), deviceBytes(i)), before);
  releaseTank();
}

TEST_F(ClusterCacheTest, RefusedAndBrokenCacheFiles) {
  startBlocks();
  BlockCluster* cluster = makeTank(false);
  EXPECT_FALSE(cluster->save());
  EXPECT_FALSE(cluster->unload());
  EXPECT_FALSE(cluster->prepareCache());
  cluster->setCachingEnabled(true);
  EXPECT_EQ(cluster->startLoad(), nullptr);  // no file yet

  // A block the device will not lock fails the save, and no partial file stays.
  control->failNext("Lock", orka::d3d8::D3DERR_INVALIDCALL);
  EXPECT_FALSE(cluster->save());
  EXPECT_EQ(countLog("doCachingOld1"), 1);
  EXPECT_FALSE(fs::exists(cacheFile()));

  ASSERT_TRUE(cluster->save());
  const auto size = fs::file_size(cacheFile());
  EXPECT_TRUE(cluster->prepareCache());  // a matching file stays
  EXPECT_TRUE(fs::exists(cacheFile()));
  fs::resize_file(cacheFile(), size - 1);
  EXPECT_EQ(cluster->startLoad(), nullptr);
  EXPECT_EQ(countLogPrefix("cache file of block cluster StandardMesh/tank"), 1);
  EXPECT_TRUE(fill(b, 1));  // nothing stayed locked

  // A file of another block count is deleted.
  {
    std::ofstream out(cacheFile(), std::ios::binary | std::ios::trunc);
    out.write("\x05\0\0\0", 4);
  }
  EXPECT_TRUE(cluster->prepareCache());
  EXPECT_FALSE(fs::exists(cacheFile()));
  releaseTank();
}

}  // namespace
}  // namespace orka::tes2::test
