#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/ClassManager.h"
#include "engine/rend/MemoryBlocks.h"
#include "engine/rend/RendModule.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2 {
namespace {

using namespace orka::d3d8;

TEST(VertexFormatTest, StridesAndDeviceFormats) {
  const struct {
    VertexFormat format;
    uint32_t stride;
    uint32_t deviceFormat;
  } cases[] = {
      {VFPosition | VFDiffuse | VFTex0Size2, 24, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1},
      {VFTransformed | VFDiffuse, 20, D3DFVF_XYZRHW | D3DFVF_DIFFUSE},
      // Within a set the one-float flag wins.
      {VFTex0Size1 | VFTex0Size4, 4, D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE(D3DFVF_TEXTUREFORMAT1, 0)},
      // Sets are counted, not positioned.
      {VFTex1Size2, 8, D3DFVF_TEX1},
      {VFPosition | VFNormal | VFSpecular | VFTex0Size2 | VFTex1Size3, 48,
       D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_SPECULAR | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE(D3DFVF_TEXTUREFORMAT3, 1)},
      // Blend codes go into the position field unchanged: XYZ with the index is code 6.
      {VFPosition | VFBlendIndex, 16, 6},
      {VFPosition | VFWeights2, 20, D3DFVF_XYZ | 8},
      {0x2 | 0x8 | 0x80000000u, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    uint32_t deviceFormat = 0, stride = 0;
    toDeviceVertexFormat(c.format, deviceFormat, stride);
    EXPECT_EQ(stride, c.stride);
    EXPECT_EQ(deviceFormat, c.deviceFormat);
    EXPECT_EQ(vertexFormatStride(c.format), c.stride);
  }
  EXPECT_EQ(vertexFormatStride(VFPosition | VFBlendIndex, 16), 28u);
  EXPECT_TRUE(needsConversion(VFPosition | 0x2));
  EXPECT_TRUE(needsConversion(0x8));
  EXPECT_FALSE(needsConversion(VFPosition | VFTransformed));
}

class MemoryBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry = createClassManager();
    module = createRendModule();
    registry->registerModule(module);
  }
  void TearDown() override {
    registry->unregisterModule(module);
    module->release();
    registry->release();
  }
  IClassManager* registry = nullptr;
  IModule* module = nullptr;
};

TEST_F(MemoryBlockTest, VertexBlockWritesWholeBlockForSizeZero) {
  auto* block = static_cast<IMemoryVertexBlock*>(
      registry->createInstanceByName("orka.tes2.rend.VertexBlock.Memory", IID_IMemoryVertexBlock, nullptr));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->queryInterface(IID_IVertexBlock), block);
  ASSERT_TRUE(block->init(BUStatic, VFPosition | VFBlendIndex, 3));
  EXPECT_EQ(block->getStride(), 28u);  // 16 bytes of blend indexes in memory
  EXPECT_EQ(block->getSize(), 84u);
  uint8_t source[84];
  for (int i = 0; i < 84; ++i) source[i] = uint8_t(i);
  EXPECT_TRUE(block->write(source, 0, 0));
  EXPECT_EQ(std::memcmp(block->getData(), source, 84), 0);
  void* data = nullptr;
  EXPECT_TRUE(block->lock(&data, 28, 0));
  EXPECT_EQ(static_cast<uint8_t*>(data)[0], 28);
  block->release();
}

TEST_F(MemoryBlockTest, IndexBlocksAlignAndDynamicOnesGrow) {
  auto* block = static_cast<IMemoryIndexBlock*>(registry->createInstance(CLSID_MemoryIndexBlock, IID_IMemoryIndexBlock, nullptr));
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->init(BUStatic, true, 5));
  EXPECT_TRUE(block->is32Bit());
  EXPECT_EQ(block->getStride(), 4u);
  EXPECT_EQ(block->getSize(), 20u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block->getData()) % 16, 0u);

  ASSERT_TRUE(block->init(BUDynamic, false, 4));
  EXPECT_EQ(block->getData(), nullptr);  // nothing until the first lock
  void* data = nullptr;
  ASSERT_TRUE(block->lock(&data, 0, 8));
  std::memset(data, 0xAB, 8);
  ASSERT_TRUE(block->lock(&data, 0, 20));  // more than its count: grows
  EXPECT_EQ(block->getIndexCount(), 10u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
  const uint16_t values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_TRUE(block->write(values, 0, 0));
  EXPECT_EQ(std::memcmp(block->getData(), values, 20), 0);
  block->release();
}

}  // namespace
}  // namespace orka::tes2
