#pragma once
// A device renderer on a headless device, with the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rend/AppServices.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "platform/d3d8/HeadlessD3D8.h"

namespace orka::tes2::test {

struct LogLine {
  int level;
  std::string text;
};
std::vector<LogLine>& capturedLog();
void startLogCapture();
void stopLogCapture();
int countLog(const std::string& text);
int countLogPrefix(const std::string& prefix);

// A vertex block of position-only vertices in a managed device buffer.
class TestVertexBlock;
IDeviceVertexBlock* makeVertexBlock(d3d8::IDirect3DDevice8* device, uint32_t vertexCount);

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Brings the renderer up (and the state cache, as the display does).
  bool start(const DisplayMode& mode = DisplayMode{800, 600, 32, 0, 1});
  std::vector<std::string> callsSince(size_t mark, const std::vector<std::string>& prefixes) const;
  // The bytes of a device vertex block's last lock, read back from its device buffer.
  static std::vector<uint8_t> blockBytes(IVertexBlock* block, uint32_t bytes);

  std::shared_ptr<d3d8::HeadlessControl> control;
  PCDX8Renderer* renderer = nullptr;
};

}  // namespace orka::tes2::test
