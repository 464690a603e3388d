#pragma once
// A device renderer whose cluster manager the tests can reach.
#include "RendererFixture.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/MappedBlocks.h"

namespace orka::tes2::test {

class BlockTest : public RendererTest {
 protected:
  void SetUp() override;
  // Brings the renderer up with the real manager in `manager`.
  void startBlocks();
  // Locks, fills with `seed`, seed+1, ... and unlocks.
  static bool fill(IVertexBlock* block, uint8_t seed);
  static bool fill(IIndexBlock* block, uint8_t seed);
  // The block's bytes as the device holds them.
  static std::vector<uint8_t> deviceBytes(IVertexBlock* block);
  static std::vector<uint8_t> deviceBytes(IIndexBlock* block);

  BlockClusterManager* manager = nullptr;
};

}  // namespace orka::tes2::test
