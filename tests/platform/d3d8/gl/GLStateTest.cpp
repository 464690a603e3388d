// Fixed-function states on the OpenGL device: each case draws a small frame
// and reads a pixel within 1 per channel of the value worked out by hand.
#include <cstring>
#include <functional>

#include "platform/d3d8/D3DX.h"
#include "tests/platform/d3d8/gl/GLTestSupport.h"

namespace orka::d3d8::test {
namespace {

uint32_t bitsOf(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

class GLStateTest : public GLDeviceTest {
 public:
  // A 4x4 texture of one colour.
  IDirect3DTexture8* solidTexture(uint32_t colour) {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT r{};
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch);
      for (int x = 0; x < 4; ++x) row[x] = colour;
    }
    t->UnlockRect(0);
    return t;
  }
  // A quad of transformed vertices at camera depth z, seen through an orthographic 256x256 view.
  void cameraQuad(float z, uint32_t colour) {
    struct V {
      float x, y, z;
      uint32_t c;
    };
    const V v[4] = {{-16, 16, z, colour}, {16, 16, z, colour}, {-16, -16, z, colour}, {16, -16, z, colour}};
    D3DMATRIX ortho;
    D3DXMatrixOrthoLH(&ortho, 256, 256, 0, 100);
    device->SetTransform(D3DTS_PROJECTION, &ortho);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V)), D3D_OK);
  }
  // The same quad with normals towards the camera, lit by the fixed pipeline.
  void litQuad(float z) {
    struct V {
      float x, y, z, nx, ny, nz;
    };
    const V v[4] = {{-16, 16, z, 0, 0, -1}, {16, 16, z, 0, 0, -1}, {-16, -16, z, 0, 0, -1}, {16, -16, z, 0, 0, -1}};
    D3DMATRIX ortho;
    D3DXMatrixOrthoLH(&ortho, 256, 256, 0, 100);
    device->SetTransform(D3DTS_PROJECTION, &ortho);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V)), D3D_OK);
  }
  // A 2x2 texture: red, green on top; blue, white below.
  IDirect3DTexture8* fourTexels() {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT r{};
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch, texels + 2 * y, 8);
    t->UnlockRect(0);
    return t;
  }
  void diffuseOnly() {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  }
};

struct StateCase {
  const char* name;
  uint32_t clear;
  std::function<void(GLStateTest&, IDirect3DDevice8*)> draw;
  int x, y;
  uint32_t expected;
};

TEST_F(GLStateTest, EachStateGivesItsComputedColour) {
  const StateCase cases[] = {
      {"modulate texture and diffuse", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         IDirect3DTexture8* tex = t.solidTexture(0xFF804020u);
         d->SetTexture(0, tex);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
         d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
         t.texturedQuad(120, 120, 136, 136, 0xFF8080FFu);
         d->SetTexture(0, nullptr);
         tex->Release();
       },
       128, 128, 0x402020u},
      {"select the texture factor", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF123456u);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
         t.quad(120, 120, 136, 136, 0xFFFFFFFFu);
       },
       128, 128, 0x123456u},
      {"source alpha over inverse source alpha at 128", 0xFF0000FFu,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
         d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
         d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
         t.quad(120, 120, 136, 136, 0x80FF0000u);
       },
       128, 128, 0x80007Fu},
      {"alpha test greater than 0x80 drops 0x80 and keeps 0x81", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
         d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
         d->SetRenderState(D3DRS_ALPHAREF, 0x80);
         t.quad(100, 120, 128, 136, 0x80FF0000u);
         t.quad(128, 120, 156, 136, 0x8100FF00u);
       },
       110, 128, 0x000000u},
      {"... and the quad above the reference is drawn", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
         d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
         d->SetRenderState(D3DRS_ALPHAREF, 0x80);
         t.quad(128, 120, 156, 136, 0x8100FF00u);
       },
       140, 128, 0x00FF00u},
      {"less-equal keeps the nearer quad and passes an equal depth", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
         d->SetRenderState(D3DRS_ZENABLE, 1);
         d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
         t.quad(100, 100, 156, 156, 0xFFFF0000u, 0.25f);
         t.quad(110, 110, 146, 146, 0xFF00FF00u, 0.75f);  // behind: hidden
         t.quad(130, 130, 156, 156, 0xFF0000FFu, 0.25f);  // equal: drawn
       },
       120, 120, 0xFF0000u},
      {"... the equal-depth quad", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
         d->SetRenderState(D3DRS_ZENABLE, 1);
         d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
         t.quad(100, 100, 156, 156, 0xFFFF0000u, 0.25f);
         t.quad(130, 130, 156, 156, 0xFF0000FFu, 0.25f);
       },
       140, 140, 0x0000FFu},
      {"cull counter-clockwise keeps a clockwise triangle", 0xFF000000u,
       [](GLStateTest&, IDirect3DDevice8* d) {
         d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
         const RhwVertex cw[3] = {{100, 100, 0.5f, 1, 0xFFFFFFFFu}, {150, 100, 0.5f, 1, 0xFFFFFFFFu},
                                  {100, 150, 0.5f, 1, 0xFFFFFFFFu}};
         d->SetVertexShader(c_rhwFvf);
         d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(RhwVertex));
       },
       110, 110, 0xFFFFFFu},
      {"cull counter-clockwise drops a counter-clockwise triangle", 0xFF000000u,
       [](GLStateTest&, IDirect3DDevice8* d) {
         d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
         const RhwVertex ccw[3] = {{100, 100, 0.5f, 1, 0xFFFFFFFFu}, {100, 150, 0.5f, 1, 0xFFFFFFFFu},
                                   {150, 100, 0.5f, 1, 0xFFFFFFFFu}};
         d->SetVertexShader(c_rhwFvf);
         d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(RhwVertex));
       },
       110, 110, 0x000000u},
      {"linear vertex fog half way between start and end", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_FOGENABLE, 1);
         d->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
         d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
         d->SetRenderState(D3DRS_FOGSTART, bitsOf(10.0f));
         d->SetRenderState(D3DRS_FOGEND, bitsOf(20.0f));
         t.cameraQuad(15.0f, 0xFFFFFFFFu);
       },
       128, 128, 0x8080FFu},
      {"linear vertex fog before its start leaves the colour", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_FOGENABLE, 1);
         d->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
         d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
         d->SetRenderState(D3DRS_FOGSTART, bitsOf(10.0f));
         d->SetRenderState(D3DRS_FOGEND, bitsOf(20.0f));
         t.cameraQuad(5.0f, 0xFFFFFF00u);
       },
       128, 128, 0xFFFF00u},
      {"table fog half way between start and end", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_FOGENABLE, 1);
         d->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
         d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
         d->SetRenderState(D3DRS_FOGSTART, bitsOf(10.0f));
         d->SetRenderState(D3DRS_FOGEND, bitsOf(20.0f));
         t.cameraQuad(15.0f, 0xFFFFFFFFu);
       },
       128, 128, 0x8080FFu},
      {"a directional light at half strength on a white material", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         d->SetRenderState(D3DRS_LIGHTING, 1);
         D3DMATERIAL8 m{};
         m.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
         d->SetMaterial(&m);
         D3DLIGHT8 l{};
         l.Type = D3DLIGHT_DIRECTIONAL;
         l.Diffuse = D3DCOLORVALUE{0.5f, 0.25f, 1, 1};
         l.Direction = D3DVECTOR{0, 0, 1};
         d->SetLight(0, &l);
         d->LightEnable(0, 1);
         d->SetRenderState(D3DRS_AMBIENT, 0);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
         t.litQuad(15.0f);
       },
       128, 128, 0x8040FFu},
      {"stencil marks a region that colour writes left alone, then limits a second quad to it", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
         d->SetRenderState(D3DRS_STENCILENABLE, 1);
         d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
         d->SetRenderState(D3DRS_STENCILREF, 1);
         d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
         d->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
         t.quad(120, 120, 136, 136, 0xFFFF0000u);
         d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
         d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
         d->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
         t.quad(100, 100, 156, 156, 0xFF00FF00u);
       },
       128, 128, 0x00FF00u},
      {"... outside the stencil region nothing is drawn", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
         d->SetRenderState(D3DRS_STENCILENABLE, 1);
         d->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
         d->SetRenderState(D3DRS_STENCILREF, 1);
         t.quad(100, 100, 156, 156, 0xFF00FF00u);
       },
       104, 104, 0x000000u},
      {"reverse subtract takes the source from the target", 0xFF8080FFu,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
         d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
         d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
         d->SetRenderState(D3DRS_BLENDOP, 3);
         t.quad(120, 120, 136, 136, 0xFF204080u);
       },
       128, 128, 0x60407Fu},
      {"a depth bias draws a coplanar quad over the first", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         t.diffuseOnly();
         d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
         d->SetRenderState(D3DRS_ZENABLE, 1);
         d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
         t.quad(100, 100, 156, 156, 0xFFFF0000u, 0.5f);
         d->SetRenderState(D3DRS_ZBIAS, 1);
         t.quad(100, 100, 156, 156, 0xFF00FF00u, 0.5f);
       },
       128, 128, 0x00FF00u},
      {"a two-coordinate texture transform moves the lookup half the texture right", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         IDirect3DTexture8* tex = t.fourTexels();
         d->SetTexture(0, tex);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
         d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2);
         D3DMATRIX m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0.5f, 0, 1, 0}, {0, 0, 0, 1}}};
         d->SetTransform(D3DTS_TEXTURE0, &m);
         // Pre-transformed vertices keep their coordinates; use transformed ones.
         struct V {
           float x, y, z;
           uint32_t c;
           float u, v;
         };
         const V v[4] = {{-16, 16, 15, 0xFFFFFFFFu, 0.25f, 0.25f}, {16, 16, 15, 0xFFFFFFFFu, 0.25f, 0.25f},
                         {-16, -16, 15, 0xFFFFFFFFu, 0.25f, 0.25f}, {16, -16, 15, 0xFFFFFFFFu, 0.25f, 0.25f}};
         D3DMATRIX ortho;
         D3DXMatrixOrthoLH(&ortho, 256, 256, 0, 100);
         d->SetTransform(D3DTS_PROJECTION, &ortho);
         d->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
         d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
         d->SetTexture(0, nullptr);
         tex->Release();
       },
       128, 128, 0x00FF00u},
      {"camera-space positions as coordinates through a two-coordinate transform", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         IDirect3DTexture8* tex = t.fourTexels();
         d->SetTexture(0, tex);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
         d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0x20000);
         d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2);
         // u = x / 64 + 0.5, v = -y / 64 + 0.5: the lower right of the quad reads the white texel.
         D3DMATRIX m{{{1 / 64.0f, 0, 0, 0}, {0, -1 / 64.0f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 1}}};
         d->SetTransform(D3DTS_TEXTURE0, &m);
         t.cameraQuad(15.0f, 0xFFFFFFFFu);
         d->SetTexture(0, nullptr);
         tex->Release();
       },
       138, 138, 0xFFFFFFu},
      {"point sprites cover their size with the whole texture", 0xFF000000u,
       [](GLStateTest& t, IDirect3DDevice8* d) {
         IDirect3DTexture8* tex = t.fourTexels();
         d->SetTexture(0, tex);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
         d->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
         d->SetRenderState(D3DRS_POINTSIZE, bitsOf(16.0f));
         const RhwVertex p{128, 128, 0.5f, 1, 0xFFFFFFFFu};
         d->SetVertexShader(c_rhwFvf);
         d->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &p, sizeof p);
         d->SetTexture(0, nullptr);
         tex->Release();
       },
       124, 133, 0x0000FFu},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3DPRESENT_PARAMETERS p = parameters();
    device->Release();
    device = nullptr;
    ASSERT_EQ(object->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, c.clear, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    c.draw(*this, device);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const uint32_t got = pixel(c.x, c.y);
    EXPECT_TRUE(near(got & 0xFFFFFFu, c.expected)) << std::hex << "got " << got << " want " << c.expected;
  }
}

}  // namespace
}  // namespace orka::d3d8::test
