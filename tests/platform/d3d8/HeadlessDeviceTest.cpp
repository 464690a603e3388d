#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/HeadlessD3D8.h"

using namespace orka::d3d8;

namespace {

class HeadlessDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = installHeadlessDirect3D();
    object = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    if (device) device->Release();
    object->Release();
    setDirect3DBackend(nullptr);
  }
  D3DPRESENT_PARAMETERS windowed() {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
  }
  HRESULT create(uint32_t flags) {
    D3DPRESENT_PARAMETERS p = windowed();
    return object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &p, &device);
  }

  std::shared_ptr<HeadlessControl> control;
  IDirect3D8* object = nullptr;
  IDirect3DDevice8* device = nullptr;
};

TEST_F(HeadlessDeviceTest, CreateDeviceTakesExactlyOneVertexProcessingFlag) {
  const struct {
    uint32_t flags;
    bool created;
  } cases[] = {{0x40, true},  {0x80, true},  {0x20, true},  {0x50, true},  {0x60, false},
               {0x30, false}, {0x90, false}, {0x10, false}, {0x00, false}, {0xE0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    HRESULT r = create(c.flags);
    EXPECT_EQ(succeeded(r), c.created);
    EXPECT_EQ(device != nullptr, c.created);
    if (device) device->Release();
    device = nullptr;
  }
  EXPECT_EQ(control->calls.front(), "CreateDevice(0x40)");
}

TEST_F(HeadlessDeviceTest, RefusedDepthFormatOrFullScreenModeMakesNoDevice) {
  D3DPRESENT_PARAMETERS p = windowed();
  p.AutoDepthStencilFormat = D3DFMT_D32;
  EXPECT_EQ(object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &p, &device), D3DERR_NOTAVAILABLE);
  p = windowed();
  p.Windowed = 0;
  p.BackBufferWidth = 1280;  // not an adapter mode
  EXPECT_EQ(object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &p, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(control->liveDevices, 0);
}

TEST_F(HeadlessDeviceTest, ResetFailsWhileADefaultPoolResourceLives) {
  ASSERT_EQ(create(0x40), D3D_OK);
  IDirect3DVertexBuffer8* managed = nullptr;
  IDirect3DVertexBuffer8* defaultPool = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &managed), D3D_OK);
  ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT, &defaultPool), D3D_OK);
  D3DPRESENT_PARAMETERS p = windowed();
  EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL);
  defaultPool->Release();
  EXPECT_EQ(device->Reset(&p), D3D_OK);
  // The device's own back buffer and depth surface never block a reset.
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  EXPECT_EQ(device->Reset(&p), D3D_OK);
  back->Release();
  managed->Release();
}

TEST_F(HeadlessDeviceTest, LocksOutsideABufferFail) {
  ASSERT_EQ(create(0x40), D3D_OK);
  IDirect3DIndexBuffer8* buffer = nullptr;
  ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer), D3D_OK);
  const struct {
    uint32_t offset, size;
    bool ok;
  } cases[] = {{0, 0, true}, {0, 64, true}, {60, 4, true}, {60, 8, false}, {65, 0, false}, {0xFFFFFFF0u, 32, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    uint8_t* data = nullptr;
    HRESULT r = buffer->Lock(c.offset, c.size, &data, 0);
    EXPECT_EQ(succeeded(r), c.ok);
    if (succeeded(r)) {
      EXPECT_NE(data, nullptr);
      EXPECT_EQ(buffer->Unlock(), D3D_OK);
    }
  }
  // Locks nest, as several blocks of one buffer lock it at once.
  uint8_t *a = nullptr, *b = nullptr;
  ASSERT_EQ(buffer->Lock(0, 8, &a, 0), D3D_OK);
  ASSERT_EQ(buffer->Lock(8, 8, &b, 0), D3D_OK);
  EXPECT_EQ(b - a, 8);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
  buffer->Release();
}

TEST_F(HeadlessDeviceTest, ShaderHandlesAreOddAndConstantsStopAtTheCapsCount) {
  ASSERT_EQ(create(0x40), D3D_OK);
  const uint32_t declaration[] = {0x20000000, 0xFFFFFFFF};
  const uint32_t function[] = {0xFFFE0101, 0x0000FFFF};
  const uint32_t pixelFunction[] = {0xFFFF0101, 0x0000FFFF};
  uint32_t vs = 0, ps = 0;
  ASSERT_EQ(device->CreateVertexShader(declaration, function, &vs, 0), D3D_OK);
  ASSERT_EQ(device->CreatePixelShader(pixelFunction, &ps), D3D_OK);
  // Streams that fail the validator never reach the device's lists.
  const uint32_t brokenPixel[] = {0xFFFF0101, 0x00000001, 0x0000FFFF};  // mov without operands
  const uint32_t brokenDeclaration[] = {0x40020000, 0xFFFFFFFF};         // data before a stream
  uint32_t refused = 0;
  EXPECT_EQ(device->CreatePixelShader(brokenPixel, &refused), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreatePixelShader(function, &refused), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexShader(declaration, pixelFunction, &refused, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexShader(brokenDeclaration, nullptr, &refused, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vs & 1, 1u);
  EXPECT_EQ(ps & 1, 1u);
  EXPECT_EQ(device->SetVertexShader(vs), D3D_OK);
  EXPECT_EQ(device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
  EXPECT_EQ(device->SetVertexShader(vs + 2), D3DERR_INVALIDCALL);  // never made
  const float constants[8] = {};
  EXPECT_EQ(device->SetVertexShaderConstant(94, constants, 2), D3D_OK);
  EXPECT_EQ(device->SetVertexShaderConstant(95, constants, 2), D3DERR_INVALIDCALL);
}

TEST_F(HeadlessDeviceTest, PalettesKeepTheirEntriesAndOnlyASetOneCanBeCurrent) {
  ASSERT_EQ(create(0x40), D3D_OK);
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i)
    entries[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 255};
  PALETTEENTRY read[256] = {};
  EXPECT_EQ(device->GetPaletteEntries(0, read), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetCurrentTexturePalette(0), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->SetPaletteEntries(0, entries), D3D_OK);
  ASSERT_EQ(device->GetPaletteEntries(0, read), D3D_OK);
  EXPECT_EQ(read[200].peRed, 200);
  EXPECT_EQ(read[200].peGreen, 55);
  EXPECT_EQ(read[200].peBlue, 100);
  EXPECT_EQ(read[200].peFlags, 255);
  EXPECT_EQ(device->SetCurrentTexturePalette(0), D3D_OK);
  uint32_t current = 7;
  EXPECT_EQ(device->GetCurrentTexturePalette(&current), D3D_OK);
  EXPECT_EQ(current, 0u);
  const D3DMATERIAL8 material{{1, 0.5f, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
  device->SetMaterial(&material);
  auto lines = control->callsFrom(0, "Set");
  std::vector<std::string> expected = {"SetCurrentTexturePalette(0)", "SetPaletteEntries(0)",
                                       "SetCurrentTexturePalette(0)",
                                       "SetMaterial(1 0.5 0 1, 0 0 0 1, 0 0 0 0, 0 0 0 0, 0)"};
  EXPECT_EQ(lines, expected);
}

TEST_F(HeadlessDeviceTest, InjectedLossLastsUntilAReset) {
  ASSERT_EQ(create(0x40), D3D_OK);
  control->failNext("Present", D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  D3DPRESENT_PARAMETERS p = windowed();
  control->failNext("Reset", D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device->Reset(&p), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device->Reset(&p), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(HeadlessDeviceTest, OrthographicProjectionMapsTheBoxToTheUnitCube) {
  D3DMATRIX m;
  D3DXMatrixOrthoLH(&m, 4.0f, 2.0f, 1.0f, 11.0f);
  EXPECT_FLOAT_EQ(m.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
  EXPECT_FLOAT_EQ(m.m[2][2], 0.1f);
  EXPECT_FLOAT_EQ(m.m[3][2], -0.1f);
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
  EXPECT_FLOAT_EQ(m.m[2][3], 0.0f);
}

TEST_F(HeadlessDeviceTest, SurfaceLoaderConvertsAndScales) {
  ASSERT_EQ(create(0x40), D3D_OK);
  IDirect3DSurface8* source = nullptr;
  IDirect3DSurface8* target = nullptr;
  ASSERT_EQ(device->CreateImageSurface(2, 2, D3DFMT_X8R8G8B8, &source), D3D_OK);
  ASSERT_EQ(device->CreateImageSurface(4, 4, D3DFMT_R5G6B5, &target), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(source->LockRect(&locked, nullptr, 0), D3D_OK);
  const uint32_t pixels[2] = {0x00FF0000u, 0x000000FFu};  // red, blue
  std::memcpy(locked.pBits, pixels, 8);
  std::memcpy(static_cast<uint8_t*>(locked.pBits) + locked.Pitch, pixels, 8);
  source->UnlockRect();
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(target, nullptr, nullptr, source, nullptr, nullptr, D3DX_DEFAULT, 0), D3D_OK);
  ASSERT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* row = static_cast<const uint16_t*>(locked.pBits);
  EXPECT_EQ(row[0], 0xF800);
  EXPECT_EQ(row[1], 0xF800);
  EXPECT_EQ(row[2], 0x001F);
  EXPECT_EQ(row[3], 0x001F);
  target->UnlockRect();
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(target, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0), D3DERR_INVALIDCALL);
  source->Release();
  target->Release();
}

}  // namespace
