#include <cstring>

#include "BlockTestSupport.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::test {
namespace {

using namespace orka::d3d8;
using Calls = std::vector<std::string>;

TEST_F(BlockTest, StaticBlocksShareABufferMadeAtTheFirstLockAfterTheClusterCloses) {
  startBlocks();
  renderer->beginBlockCluster("StandardMesh/a", 0, 0, "");
  IVertexBlock* a = renderer->createVertexBlock(BUStatic, VFPosition, 10);
  IVertexBlock* b = renderer->createVertexBlock(BUStatic, VFPosition, 5);
  ASSERT_TRUE(a && b);
  void* data = nullptr;
  EXPECT_FALSE(a->lock(&data, 0, 0));  // cluster still open
  renderer->endBlockCluster();

  size_t mark = control->calls.size();
  ASSERT_TRUE(fill(b, 7));
  EXPECT_EQ(callsSince(mark, {"CreateVertexBuffer", "Lock"}),
            (Calls{"CreateVertexBuffer(180, 0x8, 0x2, 1)", "Lock(120, 60, 0x0)"}));
  EXPECT_FALSE(b->lock(&data, 0, 0));  // filled once
  ASSERT_TRUE(fill(a, 1));
  EXPECT_EQ(deviceBytes(b)[0], 7);
  EXPECT_EQ(deviceBytes(a)[119], uint8_t(1 + 119));
  EXPECT_EQ(renderer->getClusterStatistic(BSStaticVertexBytes), 180);
  EXPECT_EQ(renderer->getClusterStatistic(BSVertexBuffers), 1);
  EXPECT_EQ(renderer->getClusterStatistic(BSStaticVertexBlocks), 2);

  // Set up for the draw: the block's first vertex offsets the draw.
  renderer->setVertexBlock(b, 0);
  auto* device = static_cast<IDeviceVertexBlock*>(b->queryInterface(IID_IDeviceVertexBlock));
  EXPECT_EQ(device->getFirstVertex(), 10u);
  a->release();
  b->release();
  renderer->setVertexBlock(nullptr, 0);
  EXPECT_EQ(renderer->getClusterStatistic(BSStaticVertexBlocks), 0);
  EXPECT_EQ(manager->findCluster("StandardMesh/a"), nullptr);  // its last block went
}

// A renderer that makes no blocks (a dedicated server's) opens and closes a
// cluster of a new name for each terrain cell a level load makes: none is kept.
// A cluster holding a block stays, opened again empty or not, until it goes.
TEST_F(BlockTest, ANamedClusterClosedWithoutABlockIsNotKept) {
  startBlocks();
  for (const char* name : {"tb:0", "tb:1", "tb:2"}) {
    renderer->beginBlockCluster(name, 0, 0, "");
    renderer->endBlockCluster();
    EXPECT_EQ(manager->findCluster(name), nullptr) << name;
  }
  renderer->beginBlockCluster("Kept", 0, 0, "");
  IVertexBlock* block = renderer->createVertexBlock(BUStatic, VFPosition, 4);
  renderer->endBlockCluster();
  ASSERT_NE(block, nullptr);
  BlockCluster* cluster = manager->findCluster("Kept");
  ASSERT_NE(cluster, nullptr);
  renderer->beginBlockCluster("Kept", 0, 0, "");
  renderer->endBlockCluster();
  EXPECT_EQ(manager->findCluster("Kept"), cluster);
  block->release();
  EXPECT_EQ(manager->findCluster("Kept"), nullptr);
}

TEST_F(BlockTest, FixedStaticSizeMakesOneBufferOfThatSize) {
  startBlocks();
  renderer->beginBlockCluster("Fixed", 4096, 64, "");
  IVertexBlock* a = renderer->createVertexBlock(BUStatic, VFPosition, 2);
  renderer->endBlockCluster();
  size_t mark = control->calls.size();
  ASSERT_TRUE(fill(a, 0));
  // Reopening with another size keeps the first one.
  renderer->beginBlockCluster("Fixed", 8192, 0, "");
  EXPECT_EQ(countLog("Resizing static vertex buffer size in cluster is not allowed"), 1);
  EXPECT_EQ(countLog("Resizing static index buffer size in cluster is not allowed"), 0);
  IVertexBlock* b = renderer->createVertexBlock(BUStatic, VFPosition, 2);
  renderer->endBlockCluster();
  ASSERT_TRUE(fill(b, 50));  // the fixed buffer still takes blocks
  EXPECT_EQ(callsSince(mark, {"CreateVertexBuffer"}), (Calls{"CreateVertexBuffer(4096, 0x8, 0x2, 1)"}));
  EXPECT_EQ(deviceBytes(b)[0], 50);
  EXPECT_EQ(deviceBytes(a)[0], 0);
  a->release();
  b->release();
}

TEST_F(BlockTest, MapperChoice) {
  startBlocks();
  renderer->beginBlockCluster("Share", 0, 0, "");
  IVertexBlock* s1 = renderer->createVertexBlock(BUStatic, VFPosition, 4);
  IVertexBlock* s2 = renderer->createVertexBlock(BUStatic, VFPosition, 4);
  IVertexBlock* m1 = renderer->createVertexBlock(BUManaged, VFPosition, 4);
  IVertexBlock* m2 = renderer->createVertexBlock(BUManaged, VFPosition, 4);
  renderer->endBlockCluster();
  BlockCluster* cluster = manager->findCluster("Share");
  ASSERT_NE(cluster, nullptr);
  EXPECT_EQ(cluster->vertexMapperCount(), 3u);  // one shared static, two managed
  ASSERT_TRUE(fill(s1, 0));
  renderer->beginBlockCluster("Share", 0, 0, "");
  IVertexBlock* s3 = renderer->createVertexBlock(BUStatic, VFPosition, 4);  // buffer exists: a new mapper
  renderer->endBlockCluster();
  EXPECT_EQ(cluster->vertexMapperCount(), 4u);
  size_t mark = control->calls.size();
  for (IVertexBlock* block : {s2, m1, m2, s3}) EXPECT_TRUE(fill(block, 1));
  EXPECT_EQ(callsSince(mark, {"CreateVertexBuffer"}).size(), 3u);  // s2 shares s1's buffer

  void* data = nullptr;
  EXPECT_TRUE(m1->lock(&data, 0, 0));  // managed blocks stay lockable
  EXPECT_TRUE(m1->unlock(true));
  for (IVertexBlock* block : {s1, s2, m1, m2}) block->release();
  EXPECT_EQ(manager->findCluster("Share"), cluster);
  s3->release();
  EXPECT_EQ(manager->findCluster("Share"), nullptr);
  // The same name makes a fresh cluster: no resize complaint about the old size.
  renderer->beginBlockCluster("Share", 100, 0, "");
  renderer->endBlockCluster();
  EXPECT_EQ(countLog("Resizing static vertex buffer size in cluster is not allowed"), 0);
}

TEST_F(BlockTest, BlocksOutsideAClusterAreRefused) {
  startBlocks();
  capturedLog().clear();
  EXPECT_EQ(renderer->createVertexBlock(BUStatic, VFPosition, 4), nullptr);
  EXPECT_EQ(countLog("beginBlockCluster() was called before"), 1);
  EXPECT_EQ(renderer->createIndexBlock(BUStatic, false, 4), nullptr);
  EXPECT_EQ(capturedLog().size(), 1u);
}

TEST_F(BlockTest, DynamicVertexRingAppendsWithinAFrameAndDiscardsOnTheNext) {
  startBlocks();
  renderer->beginBlockCluster("Dynamic:256", 0, 0, "");
  IVertexBlock* block = renderer->createVertexBlock(BUDynamic, VFDiffuse, 25);
  IVertexBlock* other = renderer->createVertexBlock(BUDynamic, VFDiffuse, 25);
  renderer->endBlockCluster();
  auto* device = static_cast<IDeviceVertexBlock*>(block->queryInterface(IID_IDeviceVertexBlock));
  size_t mark = control->calls.size();
  void* data = nullptr;
  struct Expect {
    uint32_t first, count;
  };
  auto lockAndCheck = [&](uint32_t bytes, Expect e) {
    ASSERT_TRUE(block->lock(&data, 0, bytes));
    EXPECT_EQ(device->getFirstVertex(), e.first);
    EXPECT_EQ(block->getVertexCount(), e.count);
    ASSERT_TRUE(block->unlock(true));
  };
  lockAndCheck(100, {0, 25});
  lockAndCheck(100, {25, 25});
  renderer->beginScene();
  renderer->endScene();
  lockAndCheck(100, {0, 25});
  EXPECT_TRUE(other->lock(&data, 0, 262040));  // the blocks share one ring: ends at 262140
  other->unlock(true);
  EXPECT_TRUE(other->lock(&data, 0, 4));  // would reach the end exactly: discards
  other->unlock(true);
  EXPECT_EQ(callsSince(mark, {"CreateVertexBuffer", "Lock"}),
            (Calls{"CreateVertexBuffer(262144, 0x208, 0x40, 0)", "Lock(0, 100, 0x1000)", "Lock(100, 100, 0x1000)",
                   "Lock(0, 100, 0x2000)", "Lock(100, 262040, 0x1000)", "Lock(0, 4, 0x2000)"}));
  EXPECT_EQ(renderer->getClusterStatistic(BSDynamicVertexBytes), 262144);
  block->release();
  other->release();
}

TEST_F(BlockTest, DefaultRingGetsHalfAMegabyteAndResizes) {
  startBlocks();
  renderer->beginBlockCluster("Effects", 0, 0, "");
  IVertexBlock* block = renderer->createVertexBlock(BUDynamic, VFPosition, 1);
  renderer->endBlockCluster();
  ASSERT_TRUE(fill(block, 0));
  auto* mapped = static_cast<IMappedVertexBlock*>(block->queryInterface(IID_IDeviceVertexBlock));
  VertexBlockMapper* mapper = mapped->getMapper();
  EXPECT_EQ(mapper->getCapacity(), 524288u);
  size_t mark = control->calls.size();
  EXPECT_FALSE(mapper->resizeDynamic(1024));
  EXPECT_EQ(countLog("tries to shrink the dynamicVB. oldSz:524288 newSz:1024"), 1);
  EXPECT_EQ(callsSince(mark, {"CreateVertexBuffer"}), (Calls{"CreateVertexBuffer(1024, 0x208, 0x2, 0)"}));
  EXPECT_TRUE(mapper->resizeDynamic(1024));
  block->release();
}

TEST_F(BlockTest, DeviceResetRecreatesOnlyTheDefaultPoolRings) {
  startBlocks();
  renderer->beginBlockCluster("Mixed", 0, 0, "");
  IVertexBlock* fixed = renderer->createVertexBlock(BUStatic, VFPosition, 4);
  IVertexBlock* ring = renderer->createVertexBlock(BUDynamic, VFPosition, 4);
  IIndexBlock* indexes = renderer->createIndexBlock(BUDynamic, false, 6);
  renderer->endBlockCluster();
  ASSERT_TRUE(fill(fixed, 0) && fill(ring, 0) && fill(indexes, 0));
  renderer->reinitDevice(false);
  EXPECT_EQ(static_cast<IDeviceVertexBlock*>(ring->queryInterface(IID_IDeviceVertexBlock))->getDeviceBuffer(), nullptr);
  EXPECT_EQ(control->liveDefaultPoolResources, 0);
  size_t mark = control->calls.size();
  EXPECT_TRUE(renderer->reinitDevice(true));
  EXPECT_EQ(callsSince(mark, {"Reset"}).size(), 1u);
  // The cluster's two rings, then the four of the renderer's translucency sorter.
  EXPECT_EQ(callsSince(mark, {"CreateVertexBuffer", "CreateIndexBuffer"}),
            (Calls{"CreateVertexBuffer(524288, 0x208, 0x2, 0)", "CreateIndexBuffer(1048576, 0x208, 101, 0)",
                   "CreateVertexBuffer(524288, 0x208, 0x112, 0)", "CreateVertexBuffer(524288, 0x208, 0x0, 0)",
                   "CreateIndexBuffer(1048576, 0x208, 101, 0)", "CreateIndexBuffer(1048576, 0x208, 101, 0)"}));
  EXPECT_TRUE(fill(ring, 3));
  EXPECT_EQ(deviceBytes(fixed)[1], 1);  // managed contents survive
  fixed->release();
  ring->release();
  indexes->release();
}

TEST_F(BlockTest, DynamicIndexRingAppendsUpToItsCapacity) {
  startBlocks();
  renderer->beginBlockCluster("Idx", 0, 0, "");
  IIndexBlock* block = renderer->createIndexBlock(BUDynamic, true, 1);
  renderer->endBlockCluster();
  void* data = nullptr;
  size_t mark = control->calls.size();
  const uint32_t sizes[] = {1048576 - 400, 400, 400};
  for (uint32_t size : sizes) {
    ASSERT_TRUE(block->lock(&data, 0, size));
    block->unlock();
  }
  EXPECT_EQ(callsSince(mark, {"Lock"}),
            (Calls{"Lock(0, 1048176, 0x1000)", "Lock(1048176, 400, 0x1000)", "Lock(0, 400, 0x2000)"}));
  EXPECT_EQ(block->getIndexCount(), 100u);
  EXPECT_FALSE(block->lock(&data, 0, 1048580));  // larger than the ring
  block->release();
}

TEST_F(BlockTest, FormatNeedingConversionNeverReachesTheDevice) {
  startBlocks();
  renderer->beginBlockCluster("Conv", 0, 0, "");
  IVertexBlock* block = renderer->createVertexBlock(BUManaged, VFPosition | 0x2, 4);
  renderer->endBlockCluster();
  std::vector<uint8_t> bytes(block->getSize(), 0x5A);
  EXPECT_FALSE(block->write(bytes.data(), 0, 0));
  EXPECT_EQ(countLog("vertex format conversion not suppported."), 1);
  EXPECT_EQ(deviceBytes(block), std::vector<uint8_t>(48, 0));
  block->release();
}

TEST_F(BlockTest, SystemMemoryBlocks) {
  startBlocks();
  renderer->beginBlockCluster("Sys", 0, 0, "");
  IVertexBlock* big = renderer->createVertexBlock(BUSystemMemory, VFPosition, 7000);  // 84,000 bytes
  IVertexBlock* small = renderer->createVertexBlock(BUSystemMemory, VFPosition, 10);
  IIndexBlock* indexes = renderer->createIndexBlock(BUSystemMemory, false, 8);
  void* data = nullptr;
  EXPECT_FALSE(small->lock(&data, 0, 0));  // a cluster is open
  renderer->endBlockCluster();
  size_t mark = control->calls.size();
  ASSERT_TRUE(fill(big, 1));
  ASSERT_TRUE(fill(small, 2));
  EXPECT_EQ(deviceBytes(big)[83999], uint8_t(1 + 83999));
  EXPECT_EQ(deviceBytes(small)[0], 2);
  EXPECT_FALSE(small->lock(&data, 100, 40));  // past the block
  EXPECT_TRUE(callsSince(mark, {"Create"}).empty());

  auto* device = static_cast<IDeviceVertexBlock*>(small->queryInterface(IID_IDeviceVertexBlock));
  EXPECT_EQ(device->getDeviceBuffer(), nullptr);
  EXPECT_EQ(countLog("cannot get vertexbuffer on sysmem"), 1);
  ASSERT_TRUE(fill(indexes, 9));
  EXPECT_EQ(countLog("Update called Why??"), 1);
  EXPECT_EQ(deviceBytes(indexes)[15], 9 + 15);
  big->release();
  small->release();
  indexes->release();
}

// The renderer is the cluster manager's factory: a system-memory block for
// BUSystemMemory, a device block otherwise, and the mappers that place them.
TEST_F(BlockTest, TheRendererMakesTheBlocksAndMappersOfItsClusterManager) {
  startBlocks();
  IRenderer* face = renderer;
  struct Case {
    BlockUsage usage;
    bool systemMemory;
  };
  for (const Case& c : {Case{BUSystemMemory, true}, Case{BUStatic, false}, Case{BUDynamic, false}}) {
    IMappedVertexBlock* vertices = face->createDeviceVertexBlock(manager, c.usage, VFPosition, 6);
    IMappedIndexBlock* indexes = face->createDeviceIndexBlock(manager, c.usage, true, 9);
    ASSERT_TRUE(vertices && indexes);
    EXPECT_EQ(vertices->queryInterface(IID_ISystemMemoryVertexBlock) != nullptr, c.systemMemory) << c.usage;
    EXPECT_EQ(indexes->queryInterface(IID_ISystemMemoryIndexBlock) != nullptr, c.systemMemory) << c.usage;
    EXPECT_EQ(vertices->getVertexCount(), 6u);
    EXPECT_TRUE(indexes->is32Bit());
    vertices->release();
    indexes->release();
  }
  renderer->beginBlockCluster("Made", 0, 0, "");
  BlockCluster* cluster = manager->getCurrentCluster();
  VertexBlockMapper* vertexMapper =
      face->createVertexBlockMapper(manager, cluster, renderer->getDevice(), VFPosition, BUStatic);
  IndexBlockMapper* indexMapper = face->createIndexBlockMapper(manager, cluster, renderer->getDevice(), true, BUDynamic);
  renderer->endBlockCluster();
  ASSERT_TRUE(vertexMapper && indexMapper);
  EXPECT_EQ(vertexMapper->getFormat(), VFPosition);
  EXPECT_EQ(vertexMapper->getUsage(), BUStatic);
  EXPECT_EQ(vertexMapper->getCluster(), cluster);
  EXPECT_TRUE(indexMapper->is32Bit());
  EXPECT_EQ(indexMapper->getUsage(), BUDynamic);
  vertexMapper->release();
  indexMapper->release();
}

TEST_F(BlockTest, BlocksOutlivingTheRendererAreDetached) {
  startBlocks();
  renderer->beginBlockCluster("Late", 0, 0, "");
  IVertexBlock* block = renderer->createVertexBlock(BUStatic, VFPosition, 4);
  renderer->endBlockCluster();
  renderer->shutdown();
  EXPECT_EQ(countLog("block cluster release error:0"), 0);
  void* data = nullptr;
  EXPECT_FALSE(block->lock(&data, 0, 0));
  block->release();
}

}  // namespace
}  // namespace orka::tes2::test
