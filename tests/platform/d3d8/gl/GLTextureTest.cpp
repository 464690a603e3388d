// Textures on the OpenGL device: levels written with LockRect, drawn 1:1 with
// point filtering and read back; compressed, palette, cube and volume textures.
#include <cstring>
#include <functional>

#include "engine/rend/TextureConverter.h"
#include "tests/platform/d3d8/gl/GLTestSupport.h"

namespace orka::d3d8::test {
namespace {

uint8_t widen(uint32_t v, int bits) {
  uint32_t out = v << (8 - bits);
  for (int shift = bits; shift < 8; shift += bits) out |= out >> shift;
  return static_cast<uint8_t>(out);
}
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

class GLTextureTest : public GLDeviceTest {
 public:
  void SetUp() override {
    GLDeviceTest::SetUp();
    if (!device) return;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  }
  // Draws the texture 1:1 at (64, 64) and answers the 8x8 pixels there.
  std::vector<uint32_t> drawn(IDirect3DBaseTexture8* texture) {
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    texturedQuad(64, 64, 72, 72, 0xFFFFFFFFu);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    device->SetTexture(0, nullptr);
    const std::vector<uint32_t> f = frame();
    std::vector<uint32_t> out;
    for (int y = 64; y < 72; ++y) {
      for (int x = 64; x < 72; ++x) out.push_back(f[static_cast<size_t>(y) * 256 + x]);
    }
    return out;
  }
};

struct FormatCase {
  D3DFORMAT format;
  uint32_t bytes;
  // The raw texel written at (x, y) and the colour it must read back as.
  std::function<uint32_t(int, int)> raw;
  std::function<uint32_t(uint32_t)> expected;
};

TEST_F(GLTextureTest, LevelsReadBackAsTheirValuesWidenedByBitReplication) {
  auto pattern = [](int x, int y) { return static_cast<uint32_t>((x * 37 + y * 91 + x * y * 13) * 2654435761u); };
  const FormatCase cases[] = {
      {D3DFMT_A8R8G8B8, 4, pattern, [](uint32_t v) { return v; }},
      {D3DFMT_R5G6B5, 2, pattern,
       [](uint32_t v) { return argb(255, widen((v >> 11) & 31, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5)); }},
      {D3DFMT_A4R4G4B4, 2, pattern,
       [](uint32_t v) {
         return argb(widen((v >> 12) & 15, 4), widen((v >> 8) & 15, 4), widen((v >> 4) & 15, 4), widen(v & 15, 4));
       }},
      {D3DFMT_L8, 1, pattern, [](uint32_t v) { return argb(255, v & 255, v & 255, v & 255); }},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, c.format, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT r{};
    ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint32_t v = c.raw(x, y);
        std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * c.bytes, &v, c.bytes);
      }
    }
    ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    const std::vector<uint32_t> got = drawn(t);
    int wrong = 0;
    for (int i = 0; i < 64; ++i) {
      const uint32_t raw = c.raw(i % 8, i / 8) & (c.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * c.bytes)) - 1);
      if (got[i] != c.expected(raw) && ++wrong < 4) {
        ADD_FAILURE() << "texel " << i % 8 << "," << i / 8 << std::hex << " got " << got[i] << " want "
                      << c.expected(raw);
      }
    }
    // The level reads back as it was written.
    ASSERT_EQ(t->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t first = c.raw(0, 0);
    EXPECT_EQ(std::memcmp(r.pBits, &first, c.bytes), 0);
    t->UnlockRect(0);
    t->Release();
  }
}

TEST_F(GLTextureTest, Dxt1MatchesTheTextureConverterDecode) {
  // Two blocks of four colours (c0 > c1) and two of three with transparent black (c0 <= c1).
  const uint8_t blocks[4][8] = {{0x1F, 0xF8, 0xE0, 0x07, 0x1B, 0x6C, 0xB1, 0xE4},
                                {0x00, 0xF8, 0x1F, 0x00, 0x55, 0xAA, 0x0F, 0xF0},
                                {0x1F, 0x00, 0xFF, 0xFF, 0xE4, 0x1B, 0x93, 0x39},
                                {0xE0, 0x07, 0xE0, 0x07, 0x00, 0x55, 0xAA, 0xFF}};
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t), D3D_OK);
  D3DLOCKED_RECT r{};
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
  ASSERT_EQ(r.Pitch, 16);
  for (int b = 0; b < 4; ++b)
    std::memcpy(static_cast<uint8_t*>(r.pBits) + (b / 2) * r.Pitch + (b % 2) * 8, blocks[b], 8);
  ASSERT_EQ(t->UnlockRect(0), D3D_OK);

  // The converter's pitch is of one pixel row of blocks' texels.
  std::vector<uint8_t> source(4 * 16);
  for (int b = 0; b < 4; ++b) std::memcpy(source.data() + (b / 2) * 16 + (b % 2) * 8, blocks[b], 8);
  std::vector<uint32_t> decoded(64);
  tes2::TextureConversion conversion;
  conversion.width = 8;
  conversion.height = 8;
  conversion.sourceFormat = tes2::TF_S3TC1;
  conversion.sourcePitch = 4;
  conversion.source = source.data();
  conversion.destinationFormat = tes2::TF_ARGB_8888;
  conversion.destinationPitch = 32;
  conversion.destination = decoded.data();
  tes2::TextureConverter converter;
  ASSERT_TRUE(converter.convert(conversion));

  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  const std::vector<uint32_t> got = drawn(t);
  for (int i = 0; i < 64; ++i) {
    EXPECT_TRUE(near(got[i], decoded[i])) << i << std::hex << " got " << got[i] << " want " << decoded[i];
  }
  t->Release();
}

TEST_F(GLTextureTest, PaletteTexturesFollowTheCurrentPalette) {
  PALETTEENTRY first[256] = {}, second[256] = {};
  first[7] = {0x10, 0x20, 0x30, 0xFF};
  second[7] = {0xA0, 0xB0, 0xC0, 0x80};
  ASSERT_EQ(device->SetPaletteEntries(0, first), D3D_OK);
  ASSERT_EQ(device->SetPaletteEntries(1, second), D3D_OK);
  ASSERT_EQ(device->SetCurrentTexturePalette(0), D3D_OK);
  EXPECT_EQ(device->SetCurrentTexturePalette(5), D3DERR_INVALIDCALL);
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &t), D3D_OK);
  D3DLOCKED_RECT r{};
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
  for (int y = 0; y < 8; ++y) std::memset(static_cast<uint8_t*>(r.pBits) + y * r.Pitch, 7, 8);
  ASSERT_EQ(t->UnlockRect(0), D3D_OK);
  EXPECT_EQ(drawn(t)[0], 0xFF102030u);
  ASSERT_EQ(device->SetCurrentTexturePalette(1), D3D_OK);
  EXPECT_EQ(drawn(t)[9], 0x80A0B0C0u);
  PALETTEENTRY back[256];
  ASSERT_EQ(device->GetPaletteEntries(1, back), D3D_OK);
  EXPECT_EQ(back[7].peBlue, 0xC0);
  t->Release();
}

TEST_F(GLTextureTest, UnsupportedFormatsAndBadLocksFail) {
  IDirect3DTexture8* t = nullptr;
  for (D3DFORMAT f : {D3DFMT_DXT2, D3DFMT_DXT4, D3DFMT_V8U8, D3DFMT_Q8W8V8U8, D3DFMT_D24S8}) {
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, f, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL) << f;
    EXPECT_EQ(object->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, f),
              D3DERR_NOTAVAILABLE);
  }
  EXPECT_EQ(object->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5), D3D_OK);
  ASSERT_EQ(device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  EXPECT_EQ(t->GetLevelCount(), 4u);
  D3DLOCKED_RECT r{};
  const RECT outside{4, 4, 9, 6};
  EXPECT_EQ(t->LockRect(0, &r, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(t->LockRect(4, &r, nullptr, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
  EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  EXPECT_EQ(t->UnlockRect(0), D3D_OK);
  EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
  t->Release();
}

TEST_F(GLTextureTest, CubeFacesSampleInTheDevicesOrientation) {
  // Each face texel holds its face number and its quadrant: right half adds 0x10, lower half 0x20.
  IDirect3DCubeTexture8* cube = nullptr;
  ASSERT_EQ(device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
  for (uint32_t face = 0; face < 6; ++face) {
    D3DLOCKED_RECT r{};
    ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const uint32_t v = 0xFF000000u | (face << 16) | (x >= 2 ? 0x10 : 0) | (y >= 2 ? 0x20 : 0);
        std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * 4, &v, 4);
      }
    }
    cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0);
  }
  // Direction -> face and quadrant: on +X, u grows towards -Z and v towards -Y;
  // on +Y, u towards +X and v towards +Z; on +Z, u towards +X and v towards -Y.
  struct Probe {
    float x, y, z;
    uint32_t expected;
  } probes[] = {
      {1, 0.5f, 0.5f, 0xFF000000u},   {1, -0.5f, -0.5f, 0xFF000030u}, {-1, 0.5f, -0.5f, 0xFF010000u},
      {0.5f, 1, 0.5f, 0xFF020030u},   {0.5f, -1, 0.5f, 0xFF030010u},  {0.5f, 0.5f, 1, 0xFF040010u},
      {0.5f, -0.5f, -1, 0xFF050020u},
  };
  struct V {
    float x, y, z, rhw;
    float u, v, w;
  };
  ASSERT_EQ(device->SetTexture(0, cube), D3D_OK);
  device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE(D3DFVF_TEXTUREFORMAT3, 0));
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  for (size_t i = 0; i < std::size(probes); ++i) {
    const Probe& p = probes[i];
    const float x0 = 8.0f * i, x1 = x0 + 4;
    const V v[4] = {{x0, 0, 0.5f, 1, p.x, p.y, p.z},
                    {x1, 0, 0.5f, 1, p.x, p.y, p.z},
                    {x0, 4, 0.5f, 1, p.x, p.y, p.z},
                    {x1, 4, 0.5f, 1, p.x, p.y, p.z}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V)), D3D_OK);
  }
  ASSERT_EQ(device->EndScene(), D3D_OK);
  const std::vector<uint32_t> f = frame();
  for (size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_EQ(f[2 * 256 + 8 * i + 2], probes[i].expected) << "probe " << i;
  }
  device->SetTexture(0, nullptr);
  cube->Release();
}

TEST_F(GLTextureTest, VolumeSlicesAndUpdateTextureCarryTheirTexels) {
  IDirect3DVolumeTexture8 *memory = nullptr, *drawnVolume = nullptr;
  ASSERT_EQ(device->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &memory), D3D_OK);
  ASSERT_EQ(device->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &drawnVolume), D3D_OK);
  D3DLOCKED_BOX box{};
  ASSERT_EQ(memory->LockBox(0, &box, nullptr, 0), D3D_OK);
  for (int z = 0; z < 4; ++z) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const uint32_t v = 0xFF000000u | (z * 0x40) << 16 | (y * 0x40) << 8 | (x * 0x40);
        std::memcpy(static_cast<uint8_t*>(box.pBits) + z * box.SlicePitch + y * box.RowPitch + x * 4, &v, 4);
      }
    }
  }
  ASSERT_EQ(memory->UnlockBox(0), D3D_OK);
  const D3DBOX outside{0, 0, 5, 1, 0, 1};
  EXPECT_EQ(memory->LockBox(0, &box, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetTexture(0, memory), D3DERR_INVALIDCALL);  // memory textures are not drawn
  ASSERT_EQ(device->UpdateTexture(memory, drawnVolume), D3D_OK);
  struct V {
    float x, y, z, rhw;
    float u, v, w;
  };
  ASSERT_EQ(device->SetTexture(0, drawnVolume), D3D_OK);
  device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE(D3DFVF_TEXTUREFORMAT3, 0));
  // Texel (1, 2) of slice 3: the centre of that texel.
  const float u = 1.5f / 4, v = 2.5f / 4, w = 3.5f / 4;
  const V quadVertices[4] = {
      {0, 0, 0.5f, 1, u, v, w}, {4, 0, 0.5f, 1, u, v, w}, {0, 4, 0.5f, 1, u, v, w}, {4, 4, 0.5f, 1, u, v, w}};
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quadVertices, sizeof(V)), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(pixel(1, 1), 0xFFC08040u);
  device->SetTexture(0, nullptr);
  memory->Release();
  drawnVolume->Release();
}

}  // namespace
}  // namespace orka::d3d8::test
