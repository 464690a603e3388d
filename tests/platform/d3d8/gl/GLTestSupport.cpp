#include "tests/platform/d3d8/gl/GLTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orka::d3d8::test {

void GLDeviceTest::SetUp() {
  control = installGLDirect3D();
  if (!control) GTEST_SKIP() << "no display with an OpenGL context";
  object = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(object, nullptr);
  D3DPRESENT_PARAMETERS p = parameters();
  ASSERT_EQ(object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, 0);
}

void GLDeviceTest::TearDown() {
  if (device) device->Release();
  if (object) object->Release();
  if (control) {
    EXPECT_EQ(control->liveResources, 0);
    EXPECT_EQ(control->liveDevices, 0);
  }
  setDirect3DBackend(nullptr);
}

D3DPRESENT_PARAMETERS GLDeviceTest::parameters(uint32_t w, uint32_t h) const {
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = w;
  p.BackBufferHeight = h;
  p.BackBufferFormat = D3DFMT_A8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = 1;
  p.EnableAutoDepthStencil = 1;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  return p;
}

void GLDeviceTest::quad(float x0, float y0, float x1, float y1, uint32_t colour, float z) {
  const RhwVertex v[4] = {
      {x0, y0, z, 1, colour}, {x1, y0, z, 1, colour}, {x0, y1, z, 1, colour}, {x1, y1, z, 1, colour}};
  device->SetVertexShader(c_rhwFvf);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex)), D3D_OK);
}

void GLDeviceTest::texturedQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0, float v0, float u1,
                                float v1) {
  // Texel centres meet pixel centres when the edges sit half a pixel up and left.
  x0 -= 0.5f, y0 -= 0.5f, x1 -= 0.5f, y1 -= 0.5f;
  const RhwTexVertex v[4] = {{x0, y0, 0.5f, 1, colour, u0, v0},
                             {x1, y0, 0.5f, 1, colour, u1, v0},
                             {x0, y1, 0.5f, 1, colour, u0, v1},
                             {x1, y1, 0.5f, 1, colour, u1, v1}};
  device->SetVertexShader(c_rhwTexFvf);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwTexVertex)), D3D_OK);
}

std::vector<uint32_t> GLDeviceTest::frame() {
  std::vector<uint32_t> out;
  IDirect3DSurface8* back = nullptr;
  if (device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return out;
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  D3DLOCKED_RECT locked{};
  if (back->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    out.resize(static_cast<size_t>(desc.Width) * desc.Height);
    for (uint32_t y = 0; y < desc.Height; ++y) {
      std::memcpy(out.data() + static_cast<size_t>(y) * desc.Width,
                  static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch, desc.Width * 4);
    }
    back->UnlockRect();
  }
  back->Release();
  return out;
}

void GLDeviceTest::saveFrame(const std::string& path) {
  const std::vector<uint32_t> pixels = frame();
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "P6\n%u %u\n255\n", width, height);
  for (uint32_t p : pixels) {
    const uint8_t rgb[3] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 255), cb = static_cast<int>((b >> shift) & 255);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

int run(const std::string& command) { return std::system(command.c_str()); }

long compareAE(const std::string& a, const std::string& b) {
  const std::string command = "compare -metric AE '" + a + "' '" + b + "' null: 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char text[256] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, p);
  pclose(p);
  if (n == 0) return -1;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end == text ? -1 : static_cast<long>(value);
}

}  // namespace orka::d3d8::test
