#include "BlockTestSupport.h"

#include <cstring>

namespace orka::tes2::test {

namespace {
BlockClusterManager* g_made = nullptr;
}

void BlockTest::SetUp() {
  RendererTest::SetUp();
  RendererPartFactories parts;
  parts.clusterManager = [](IPCRenderer& renderer) -> std::unique_ptr<IBlockClusterManager> {
    auto made = std::make_unique<BlockClusterManager>(renderer);
    g_made = made.get();
    return made;
  };
  setRendererPartFactories(parts);
}

void BlockTest::startBlocks() {
  ASSERT_TRUE(start());
  manager = g_made;
  ASSERT_NE(manager, nullptr);
}

bool BlockTest::fill(IVertexBlock* block, uint8_t seed) {
  std::vector<uint8_t> bytes(block->getSize());
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed + i);
  return block->write(bytes.data(), 0, 0);
}

bool BlockTest::fill(IIndexBlock* block, uint8_t seed) {
  std::vector<uint8_t> bytes(block->getSize());
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed + i);
  return block->write(bytes.data(), 0, 0);
}

std::vector<uint8_t> BlockTest::deviceBytes(IVertexBlock* block) {
  auto* mapped = static_cast<IMappedVertexBlock*>(block->queryInterface(IID_IDeviceVertexBlock));
  void* data = nullptr;
  if (!mapped || !mapped->lockDevice(&data, 0, 0) || !data) return {};
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + mapped->getDeviceSize());
  mapped->unlockDevice();
  return bytes;
}

std::vector<uint8_t> BlockTest::deviceBytes(IIndexBlock* block) {
  auto* mapped = static_cast<IMappedIndexBlock*>(block->queryInterface(IID_IDeviceIndexBlock));
  void* data = nullptr;
  if (!mapped || !mapped->lockDevice(&data, 0, 0) || !data) return {};
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + block->getSize());
  mapped->unlockDevice();
  return bytes;
}

}  // namespace orka::tes2::test
