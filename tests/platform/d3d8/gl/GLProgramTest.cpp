// Shader programs on the OpenGL device: assembled in process, translated to
// GLSL and drawn against the fixed-function pipeline.
#include <cstring>
#include <filesystem>

#include "platform/d3d8/ShaderAssembler.h"
#include "platform/d3d8/ShaderTokens.h"
#include "tests/common/TempDir.h"
#include "tests/platform/d3d8/gl/GLTestSupport.h"

namespace orka::d3d8::test {
namespace {

using namespace orka::d3d8::shader;

struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t c_fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Screen pixels to the device's clip space for a 256x256 target: x right, y down.
D3DMATRIX screenProjection() {
  D3DMATRIX m{};
  m.m[0][0] = 2.0f / 256;
  m.m[1][1] = -2.0f / 256;
  m.m[2][2] = 1.0f;
  m.m[3][0] = -1.0f;
  m.m[3][1] = 1.0f;
  m.m[3][3] = 1.0f;
  return m;
}

// The rows of the transposed matrix, as programs read them with dp4.
void transposed(const D3DMATRIX& m, float out[16]) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out[r * 4 + c] = m.m[c][r];
  }
}

std::vector<uint32_t> assemble(const char* source, ProgramKind kind) {
  Assembly a = assembleShader(source, "test", kind);
  EXPECT_TRUE(a.ok()) << a.diagnostics;
  return a.tokens;
}

class GLProgramTest : public GLDeviceTest {
 public:
  IDirect3DTexture8* checkerTexture() {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT r{};
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] =
            ((x + y) & 1) ? 0xFFE0C0A0u : 0xFF406080u | (x * 16u) << 16;
      }
    }
    t->UnlockRect(0);
    return t;
  }
  void drawScene() {
    const Vertex v[4] = {{40, 30, 0.5f, 0xFFFF8040u, 0, 0},
                         {200, 50, 0.5f, 0xFF40FF80u, 1, 0},
                         {30, 220, 0.5f, 0xFF8040FFu, 0, 1},
                         {230, 200, 0.5f, 0xFFFFFFFFu, 1, 1}};
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
  }
};

TEST_F(GLProgramTest, AssembledPairDrawsTheFixedFunctionModulateFrame) {
  orka::test::TempDir dir("gl-program");
  IDirect3DTexture8* texture = checkerTexture();
  device->SetTexture(0, texture);
  const D3DMATRIX projection = screenProjection();

  // Fixed function: MODULATE of texture and diffuse.
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetVertexShader(c_fvf);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  drawScene();
  saveFrame(dir.at("fixed.ppm"));

  const std::vector<uint32_t> vs = assemble(
      "vs.1.1\n"
      "dp4 oPos.x, v0, c0\n"
      "dp4 oPos.y, v0, c1\n"
      "dp4 oPos.z, v0, c2\n"
      "dp4 oPos.w, v0, c3\n"
      "mov oD0, v5\n"
      "mov oT0, v7\n",
      ProgramKind::Vertex);
  const std::vector<uint32_t> ps = assemble(
      "ps.1.1\n"
      "tex t0\n"
      "mul r0, t0, v0\n",
      ProgramKind::Pixel);
  ASSERT_FALSE(vs.empty());
  ASSERT_FALSE(ps.empty());
  const uint32_t declaration[] = {declStream(0), declRegister(InputPosition, DeclFloat3),
                                  declRegister(InputDiffuse, DeclColor), declRegister(InputTexCoord0, DeclFloat2),
                                  kDeclEnd};
  uint32_t vertexProgram = 0, pixelProgram = 0;
  ASSERT_EQ(device->CreateVertexShader(declaration, vs.data(), &vertexProgram, 0), D3D_OK);
  ASSERT_EQ(device->CreatePixelShader(ps.data(), &pixelProgram), D3D_OK);
  EXPECT_EQ(vertexProgram & 1, 1u);
  float rows[16];
  transposed(projection, rows);
  ASSERT_EQ(device->SetVertexShaderConstant(0, rows, 4), D3D_OK);
  EXPECT_EQ(device->SetVertexShaderConstant(95, rows, 2), D3DERR_INVALIDCALL);
  ASSERT_EQ(device->SetVertexShader(vertexProgram), D3D_OK);
  ASSERT_EQ(device->SetPixelShader(pixelProgram), D3D_OK);
  drawScene();
  saveFrame(dir.at("programs.ppm"));
  EXPECT_EQ(pixel(128, 128) != 0xFF000000u, true);
  EXPECT_EQ(compareAE(dir.at("fixed.ppm"), dir.at("programs.ppm")), 0);
  // The vertex program alone feeds the fixed-function stages the same way.
  ASSERT_EQ(device->SetPixelShader(0), D3D_OK);
  drawScene();
  saveFrame(dir.at("vertex-program.ppm"));
  EXPECT_EQ(compareAE(dir.at("fixed.ppm"), dir.at("vertex-program.ppm")), 0);

  device->SetPixelShader(0);
  device->SetVertexShader(c_fvf);
  EXPECT_EQ(device->DeleteVertexShader(vertexProgram), D3D_OK);
  EXPECT_EQ(device->DeletePixelShader(pixelProgram), D3D_OK);
  EXPECT_EQ(device->SetVertexShader(vertexProgram), D3DERR_INVALIDCALL);
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GLProgramTest, SkinningThroughRelativeConstantsMovesAVertexByItsBone) {
  const std::vector<uint32_t> vs = assemble(
      "vs.1.1\n"
      "mov a0.x, v1.x\n"
      "dp4 oPos.x, v0, c[a0.x + 10]\n"
      "dp4 oPos.y, v0, c[a0.x + 11]\n"
      "dp4 oPos.z, v0, c[a0.x + 12]\n"
      "dp4 oPos.w, v0, c[a0.x + 13]\n"
      "mov oD0, v5\n",
      ProgramKind::Vertex);
  ASSERT_FALSE(vs.empty());
  const uint32_t declaration[] = {declStream(0), declRegister(InputPosition, DeclFloat3),
                                  declRegister(InputBlendWeight, DeclFloat1), declRegister(InputDiffuse, DeclColor),
                                  kDeclEnd};
  uint32_t program = 0;
  ASSERT_EQ(device->CreateVertexShader(declaration, vs.data(), &program, 0), D3D_OK);
  // Bone 0 maps pixels as they are; bone 1 moves them 100 to the right and 50 down.
  D3DMATRIX bone0 = screenProjection(), bone1 = bone0;
  bone1.m[3][0] += 100 * 2.0f / 256;
  bone1.m[3][1] -= 50 * 2.0f / 256;
  float rows[32];
  transposed(bone0, rows);
  transposed(bone1, rows + 16);
  ASSERT_EQ(device->SetVertexShaderConstant(10, rows, 8), D3D_OK);
  ASSERT_EQ(device->SetVertexShader(program), D3D_OK);
  struct V {
    float x, y, z, bone;
    uint32_t colour;
  };
  // The last vertex follows bone 1 (its index is the bone's first register).
  const V v[3] = {{10, 10, 0.5f, 0, 0xFFFFFFFFu}, {60, 10, 0.5f, 0, 0xFFFFFFFFu}, {10, 60, 0.5f, 4, 0xFFFFFFFFu}};
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(V)), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  // Unskinned, (12, 55) lies inside; skinned, the third corner sits at (110, 110).
  EXPECT_EQ(pixel(12, 55) & 0xFFFFFFu, 0u);
  EXPECT_EQ(pixel(100, 98) & 0xFFFFFFu, 0xFFFFFFu);
  device->SetVertexShader(D3DFVF_XYZ);
  device->DeleteVertexShader(program);
}

TEST_F(GLProgramTest, EverySampleProgramTranslatesAndDraws) {
  namespace fs = std::filesystem;
  // ctest runs the suite in its source folder.
  const fs::path samples = fs::absolute("../../../mods/Kestal/Shaders");
  ASSERT_TRUE(fs::is_directory(samples)) << samples;
  // Every input register as four floats, so any program finds what it reads.
  std::vector<uint32_t> declaration{declStream(0)};
  for (uint32_t r = 0; r < 16; ++r) declaration.push_back(declRegister(r, DeclFloat4));
  declaration.push_back(kDeclEnd);
  const std::vector<float> vertex(16 * 4, 0.5f);
  int programs = 0;
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // The tree programs in "Tree/" too: the mod's shader archive carries them all.
  for (const auto& file : fs::recursive_directory_iterator(samples)) {
    if (file.path().extension() != ".vs") continue;
    SCOPED_TRACE(fs::relative(file.path(), samples).string());
    std::string source;
    ASSERT_TRUE(orka::test::readWholeFile(file.path().string(), source));
    const std::vector<uint32_t> tokens = assemble(source.c_str(), ProgramKind::Vertex);
    ASSERT_FALSE(tokens.empty());
    uint32_t handle = 0;
    ASSERT_EQ(device->CreateVertexShader(declaration.data(), tokens.data(), &handle, 0), D3D_OK);
    ASSERT_EQ(device->SetVertexShader(handle), D3D_OK);
    // The draw compiles and links the GLSL.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, vertex.data(), 16 * 16), D3D_OK);
    device->SetVertexShader(D3DFVF_XYZ);
    device->DeleteVertexShader(handle);
    ++programs;
  }
  ASSERT_EQ(device->EndScene(), D3D_OK);
  EXPECT_GE(programs, 12);
}

TEST_F(GLProgramTest, MalformedTokensAreRefused) {
  const uint32_t declaration[] = {declStream(0), declRegister(InputPosition, DeclFloat3), kDeclEnd};
  const uint32_t noEnd[] = {vertexVersion(1, 1), OpMov, registerBits(RegRasterOut, 0) | kWriteAll,
                            registerBits(RegInput, 0) | kNoSwizzle, 0xDEADBEEFu, kEndToken};
  const uint32_t badVersion[] = {0x12345678u, kEndToken};
  const uint32_t unknownOp[] = {pixelVersion(1, 1), 0x1234, kEndToken};
  const uint32_t badDeclaration[] = {declStream(0), declRegister(InputPosition, 9), kDeclEnd};
  uint32_t handle = 0;
  EXPECT_EQ(device->CreateVertexShader(declaration, noEnd, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexShader(declaration, badVersion, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreatePixelShader(unknownOp, &handle), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreatePixelShader(badVersion, &handle), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexShader(badDeclaration, nullptr, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->CreateVertexShader(declaration, nullptr, &handle, 0), D3D_OK);  // fixed function with a declaration
  EXPECT_EQ(device->SetPixelShader(0x777), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetPixelShaderConstant(7, declaration, 2), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace orka::d3d8::test
