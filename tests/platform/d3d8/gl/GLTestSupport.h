#pragma once
// A device of the OpenGL backend on a 256x256 back buffer, frames read back
// through GetBackBuffer and LockRect, and ImageMagick comparisons.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d8/GLD3D8.h"

namespace orka::d3d8::test {

struct RhwVertex {
  float x, y, z, rhw;
  uint32_t colour;
};
struct RhwTexVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t c_rhwFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr uint32_t c_rhwTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class GLDeviceTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;
  D3DPRESENT_PARAMETERS parameters(uint32_t width = 256, uint32_t height = 256) const;

  // Draws a screen rectangle [x0, x1) x [y0, y1) of one colour with two triangles.
  void quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.5f);
  // The same, textured 1:1 (texel centres on pixel centres) from (u0, v0) to (u1, v1).
  void texturedQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1,
                    float v1 = 1);
  // Back-buffer pixels as A8R8G8B8, top row first.
  std::vector<uint32_t> frame();
  uint32_t pixel(int x, int y) { return frame()[static_cast<size_t>(y) * width + x]; }
  // Writes the frame as a binary PPM file.
  void saveFrame(const std::string& path);

  std::shared_ptr<GLControl> control;
  IDirect3D8* object = nullptr;
  IDirect3DDevice8* device = nullptr;
  uint32_t width = 256, height = 256;
};

// Pixels differing by more than `tolerance` per channel (alpha ignored).
bool near(uint32_t a, uint32_t b, int tolerance = 1);
// The absolute-error count `compare -metric AE` reports for two files (-1 when it cannot run).
long compareAE(const std::string& a, const std::string& b);
// Runs a shell command; its exit status.
int run(const std::string& command);

}  // namespace orka::d3d8::test
