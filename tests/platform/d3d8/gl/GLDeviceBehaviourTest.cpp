// The OpenGL device's adapter, loss and reset, buffers, render targets and copies.
#include <cstring>

#include "tests/platform/d3d8/gl/GLTestSupport.h"

namespace orka::d3d8::test {
namespace {

using GLBehaviourTest = GLDeviceTest;

TEST_F(GLBehaviourTest, AdapterDescribesTheGLDevice) {
  D3DADAPTER_IDENTIFIER8 id{};
  ASSERT_EQ(object->GetAdapterIdentifier(0, 0, &id), D3D_OK);
  EXPECT_EQ(id.VendorId, 0u);
  EXPECT_GT(object->GetAdapterModeCount(0), 0u);
  D3DDISPLAYMODE desktop{};
  ASSERT_EQ(object->GetAdapterDisplayMode(0, &desktop), D3D_OK);
  EXPECT_GT(desktop.Width, 0u);
  D3DCAPS8 caps{};
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  EXPECT_EQ(caps.MaxVertexShaderConst, 96u);
  EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(1, 3));
  EXPECT_GE(caps.MaxTextureWidth, 2048u);
  EXPECT_EQ(object->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8), D3D_OK);
  EXPECT_EQ(object->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                      D3DFMT_A8R8G8B8),
            D3D_OK);
  IDirect3DDevice8* second = nullptr;
  D3DPRESENT_PARAMETERS p = parameters();
  EXPECT_EQ(
      object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                           D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &second),
      D3DERR_INVALIDCALL);
  p.AutoDepthStencilFormat = D3DFMT_D15S1;
  EXPECT_EQ(object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &second),
            D3DERR_NOTAVAILABLE);
}

TEST_F(GLBehaviourTest, LossNeedsReturnThenResetAndManagedTexturesKeepTheirTexels) {
  IDirect3DTexture8* managed = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), D3D_OK);
  D3DLOCKED_RECT r{};
  ASSERT_EQ(managed->LockRect(0, &r, nullptr, 0), D3D_OK);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] = 0xFF2468ACu;
  }
  managed->UnlockRect(0);
  IDirect3DVertexBuffer8* dynamic = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &dynamic), D3D_OK);

  control->loseDevices();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS p = parameters();
  EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST);
  control->returnDevices();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL);  // a default-pool buffer still lives
  dynamic->Release();
  ASSERT_EQ(device->Reset(&p), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  ASSERT_EQ(device->SetTexture(0, managed), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  texturedQuad(0, 0, 8, 8, 0xFFFFFFFFu);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(pixel(3, 3) & 0xFFFFFFu, 0x2468ACu);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  device->SetTexture(0, nullptr);
  managed->Release();
}

TEST_F(GLBehaviourTest, BackBufferWithoutAlphaReadsOpaque) {
  D3DPRESENT_PARAMETERS p = parameters();
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  ASSERT_EQ(device->Reset(&p), D3D_OK);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00336699u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  quad(0, 0, 8, 8, 0x00FF0000u);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(pixel(20, 20), 0xFF336699u);
  EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
}

TEST_F(GLBehaviourTest, BufferLocksHonourTheirFlagsAndBounds) {
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(RhwVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, c_rhwFvf,
                                       D3DPOOL_DEFAULT, &vb),
            D3D_OK);
  ASSERT_EQ(device->CreateIndexBuffer(12 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  auto writeQuad = [&](uint32_t first, float x0, uint32_t colour, uint32_t flags) {
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->Lock(first * sizeof(RhwVertex), 4 * sizeof(RhwVertex), &p, flags), D3D_OK);
    const RhwVertex v[4] = {
        {x0, 0, 0.5f, 1, colour}, {x0 + 8, 0, 0.5f, 1, colour}, {x0, 8, 0.5f, 1, colour}, {x0 + 8, 8, 0.5f, 1, colour}};
    std::memcpy(p, v, sizeof v);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
  };
  uint8_t* p = nullptr;
  ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
  const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  std::memcpy(p, indices, sizeof indices);
  ASSERT_EQ(ib->Unlock(), D3D_OK);
  EXPECT_EQ(vb->Lock(4 * sizeof(RhwVertex), 5 * sizeof(RhwVertex), &p, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);

  device->SetVertexShader(c_rhwFvf);
  device->SetStreamSource(0, vb, sizeof(RhwVertex));
  device->SetIndices(ib, 0);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  writeQuad(0, 0, 0xFFFF0000u, D3DLOCK_DISCARD);
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  // Appending behind what was drawn needs no wait.
  writeQuad(4, 16, 0xFF00FF00u, D3DLOCK_NOOVERWRITE);
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 4, 6, 2), D3D_OK);
  // Discarding renews the whole buffer while the first draws keep theirs.
  writeQuad(0, 32, 0xFF0000FFu, D3DLOCK_DISCARD);
  ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  // Past the indices or the vertices: refused, nothing drawn.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 10, 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 6, 2), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(pixel(4, 4) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixel(20, 4) & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(pixel(36, 4) & 0xFFFFFFu, 0x0000FFu);
  vb->Release();
  ib->Release();
}

TEST_F(GLBehaviourTest, RenderTargetTextureReadsBackTopRowFirstAndDrawsOntoTheBackBuffer) {
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
  IDirect3DSurface8 *surface = nullptr, *back = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  ASSERT_EQ(device->SetRenderTarget(surface, nullptr), D3D_OK);
  D3DVIEWPORT8 vp{};
  device->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 128u);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  quad(0, 0, 128, 32, 0xFFFF0000u);  // the top quarter red
  ASSERT_EQ(device->EndScene(), D3D_OK);
  D3DLOCKED_RECT r{};
  ASSERT_EQ(surface->LockRect(&r, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<const uint32_t*>(r.pBits)[0], 0xFFFF0000u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(r.pBits) + 100 * r.Pitch)[5], 0xFF0000FFu);
  surface->UnlockRect();

  ASSERT_EQ(device->SetRenderTarget(back, nullptr), D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTexture(0, target);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  texturedQuad(0, 0, 128, 128, 0xFFFFFFFFu);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  device->SetTexture(0, nullptr);
  EXPECT_EQ(pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixel(10, 31) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixel(10, 32) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(pixel(10, 127) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(pixel(10, 128) & 0xFFFFFFu, 0u);
  surface->Release();
  back->Release();
  target->Release();
}

TEST_F(GLBehaviourTest, CopyRectsAndClearRectanglesMoveOnlyTheirPixels) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF101010u, 1.0f, 0);
  const D3DRECT rects[2] = {{10, 10, 20, 20}, {30, 5, 40, 6}};
  ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFF00u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(pixel(15, 15), 0xFFFFFF00u);
  EXPECT_EQ(pixel(35, 5), 0xFFFFFF00u);
  EXPECT_EQ(pixel(35, 6), 0xFF101010u);

  IDirect3DSurface8 *back = nullptr, *image = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  ASSERT_EQ(device->CreateImageSurface(256, 256, D3DFMT_A8R8G8B8, &image), D3D_OK);
  ASSERT_EQ(device->CopyRects(back, nullptr, 0, image, nullptr), D3D_OK);
  D3DLOCKED_RECT r{};
  ASSERT_EQ(image->LockRect(&r, nullptr, 0), D3D_OK);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(r.pBits) + 15 * r.Pitch)[15], 0xFFFFFF00u);
  image->UnlockRect();
  // A rectangle back onto the back buffer at another place.
  const RECT from{10, 10, 20, 20};
  const POINT to{100, 200};
  ASSERT_EQ(device->CopyRects(image, &from, 1, back, &to), D3D_OK);
  EXPECT_EQ(pixel(105, 205), 0xFFFFFF00u);
  EXPECT_EQ(pixel(99, 205), 0xFF101010u);
  const POINT past{250, 250};
  EXPECT_EQ(device->CopyRects(image, &from, 1, back, &past), D3DERR_INVALIDCALL);
  IDirect3DSurface8* other = nullptr;
  ASSERT_EQ(device->CreateImageSurface(16, 16, D3DFMT_R5G6B5, &other), D3D_OK);
  EXPECT_EQ(device->CopyRects(image, nullptr, 0, other, nullptr), D3DERR_INVALIDCALL);
  other->Release();
  image->Release();
  back->Release();
}

}  // namespace
}  // namespace orka::d3d8::test
