#pragma once
// The render-state cache: the only road by which drawing code changes device
// states. It skips device calls that change nothing, keeps a stack of state
// blocks (push, set, draw, pop), and before each draw replays the states that
// popped blocks changed with the value of the topmost block that recorded them.
// Process-wide, main thread only. Values are the device's enumeration values.
#include <cstdint>
#include <iosfwd>

#include "engine/core/Mat4.h"
#include "engine/rend/RendTypes.h"

namespace orka::d3d8 {
class IDirect3DDevice8;
struct D3DLIGHT8;
}

namespace orka::tes2 {

class IShaderProgram;
class ITexture;

// The 128 state numbers.
enum RenderState : uint32_t {
  SVertexShader = 0,
  SPixelShader = 1,
  SVertexShaderConstant = 2,
  SPixelShaderConstant = 3,
  SBlendMode = 4,
  SBlendOp = 5,
  SBlendColor = 6,
  SAlphaBlendEnable = 7,
  SAlphaTestEnable = 8,
  SAlphaTestRef = 9,
  SAlphaTestFunc = 10,
  SDepthBufferMode = 11,
  SDepthWriteEnable = 12,
  SDepthBias = 13,
  SDepthFunc = 14,
  SStencilEnable = 15,
  SStencilPassOp = 16,
  SStencilFunc = 17,
  SStencilTestValue = 18,
  SWorldMatrix = 19,
  SViewMatrix = 20,
  SProjectionMatrix = 21,
  SCullMode = 22,
  SFillMode = 23,
  SLightingEnable = 24,
  SSpecularEnable = 25,
  SMaterial = 26,
  SBackMaterial = 27,
  SMaterialSource = 28,
  SShadeMode = 29,
  STwosidedLightingEnable = 30,
  SNormalizeNormalsEnable = 31,
  SLocalViewerEnable = 32,
  SAmbient = 33,
  SBackAmbient = 34,
  SColorWrite = 35,
  SReserved36 = 36,
  SFogEnable = 37,
  SFogVertexMode = 38,
  SFogPixelMode = 39,
  SFogStart = 40,
  SFogEnd = 41,
  SFogDensity = 42,
  SFogColor = 43,
  SPointSpriteEnable = 44,
  SPointSpriteScaleEnable = 45,
  SPointSpriteSize = 46,
  SPointSpriteSizeMin = 47,
  SPointSpriteSizeMax = 48,
  SPointSpriteScaleA = 49,
  SPointSpriteScaleB = 50,
  SPointSpriteScaleC = 51,
  SLight = 52,        // + light index 0..7
  SLightEnable = 60,  // + light index 0..7
  STextureFactor = 68,
  STexture0 = 69,
  SColorCombine0 = 73,
  SAlphaCombine0 = 77,
  STexturePalette0 = 81,
  STextureFilter0 = 85,
  STextureCoord0 = 89,
  STextureTransform0 = 93,
  STextureAddressMode0 = 97,
  STextureMatrix0 = 101,
  STextureAlphaKill0 = 105,
  STextureMipmapBias0 = 109,
  SBumpEnvLumScale0 = 113,
  SBumpEnvLumOffset0 = 117,
  SBumpEnvDuDvMatrix0 = 121,
  SFrontFaceVertexOrder = 125,
  SLineWidth = 126,
  SLineAntialiasingEnable = 127,
};
constexpr uint32_t c_renderStateCount = 128;
constexpr uint32_t c_stateBlockCount = 15;
constexpr uint32_t c_cachedStages = 4;
constexpr uint32_t c_cachedLights = 8;

// Light types: 0 directional, 1 point, 2 spot.
struct RenderLight {
  uint32_t type = 0;
  Vec3 position;
  Vec3 direction;
  float diffuse[3] = {};
  float specular[3] = {};
  float ambient[3] = {};
  float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct RenderMaterial {
  float diffuse[4] = {};
  float ambient[4] = {};
  float specular[4] = {};
  float emissive[4] = {};
  float power = 0;
};

// One block of the stack: which states were set while it was current, in
// first-recorded order, and their values. Holds no references.
struct StateBlock {
  uint8_t recorded[c_renderStateCount];
  uint32_t recordedList[c_renderStateCount];
  uint32_t recordedCount;
  Mat4 world, view, projection;
  uint8_t alphaTestEnable;
  uint32_t alphaFunc, alphaRef;
  uint8_t alphaBlendEnable;
  uint32_t srcBlend, destBlend, blendOp;
  Color32 blendColor;
  uint32_t depthFunc;
  uint8_t depthWrite;
  uint32_t depthBias, depthMode;
  uint8_t stencilEnable;
  uint32_t stencilPassOp, stencilFunc, stencilRef;
  uint8_t lighting, specular, normalizeNormals, localViewer;
  Color32 ambient;
  uint8_t shadeSmooth;
  RenderMaterial material;
  uint32_t materialSourceWhich, materialSource;
  RenderLight lights[c_cachedLights];
  uint8_t lightEnable[c_cachedLights];
  uint8_t fogEnable;
  uint32_t fogPixelMode, fogVertexMode;
  uint8_t fogRange;
  float fogStart, fogEnd, fogDensity;
  Color32 fogColor;
  uint8_t pointSpriteEnable, pointScaleEnable;
  float pointSize, pointSizeMin, pointSizeMax, pointScaleA, pointScaleB, pointScaleC;
  Color32 textureFactor;
  ITexture* textures[c_cachedStages];
  uint32_t colorCombine[c_cachedStages][3];
  uint32_t alphaCombine[c_cachedStages][3];
  uint32_t addressModes[c_cachedStages][3];
  uint32_t filters[c_cachedStages][3];
  float mipmapBias[c_cachedStages];
  uint32_t transformFlags[c_cachedStages];
  uint32_t texCoordIndex[c_cachedStages];
  Mat4 textureMatrix[c_cachedStages];
  IShaderProgram* vertexShader;
  IShaderProgram* pixelShader;
  uint32_t fillMode, cullMode, colorWrite;
  uint8_t state36;
  float lineWidth;

  StateBlock();
};

// What the draw calls share with the vertex-shader binding.
struct VertexShaderBinding {
  IShaderProgram* object = nullptr;  // bound vertex-shader object, or null
  uint32_t handle = 0;               // device handle or vertex format last set
  bool softwareProcessing = false;   // switched on by the binding
};

namespace RenderStateCache {

void init();
d3d8::IDirect3DDevice8* getDirect3DDevice();
// On, every set goes to the device even when it changes nothing: the frame
// benchmark's measure of what the cache saves.
void setPassThrough(bool on);
bool isPassThrough();
// Forgets the device (the renderer released it); setters then change only the cache.
void detachDevice();
void pushStates();
void popStates();
void applyStates();
void lockStates();
void unlockStates();
void printStateName(std::ostream& out, uint32_t state);
uint32_t getDepth();
VertexShaderBinding& vertexShaderBinding();
// Fog values last sent to the device.
bool getFogEnableMirror();
float getFogStartMirror();
float getFogEndMirror();

// Recording setters (send when needed, record in the current block).
void setVertexShaderObject(IShaderProgram* object);
void setPixelShader(IShaderProgram* object);
void setBlendFactors(uint32_t source, uint32_t destination);
void setBlendOp(uint32_t op);
void setAlphaBlendEnable(bool on);
void setAlphaTestEnable(bool on);
void setAlphaTestRef(uint32_t value);
void setAlphaTestFunc(uint32_t function);
void setDepthBufferMode(uint32_t mode);
void setDepthWriteEnable(bool on);
void setDepthBias(uint32_t value);
void setDepthFunc(uint32_t function);
void setStencilEnable(bool on);
void setStencilPassOp(uint32_t op);
void setStencilFunc(uint32_t function);
void setStencilTestValue(uint32_t value);
void setWorldMatrix(const Mat4& matrix);
void setViewMatrix(const Mat4& matrix);
void setProjectionMatrix(const Mat4& matrix);
void setCullMode(uint32_t mode);
void setFillMode(uint32_t mode);
void setLightingEnable(bool on);
void setSpecularEnable(bool on);
void setNormalizeNormalsEnable(bool on);
void setLocalViewerEnable(bool on);
void setMaterial(const RenderMaterial& material);
void setMaterialSource(uint32_t which, uint32_t source);
void setShadeMode(bool smooth);
void setAmbient(Color32 colour);
void setColorWrite(uint32_t mask);
void setFogEnable(bool on);
void setFogStart(float value);
void setFogEnd(float value);
void setFogDensity(float value);
void setFogColor(Color32 colour);
void setFogVertexMode(uint32_t mode, bool rangeFog);
void setFogPixelMode(uint32_t mode);
void setPointSpriteEnable(bool on);
void setPointSpriteScaleEnable(bool on);
void setPointSpriteSize(float value);
void setPointSpriteSizeMin(float value);
void setPointSpriteSizeMax(float value);
void setPointSpriteScaleA(float value);
void setPointSpriteScaleB(float value);
void setPointSpriteScaleC(float value);
void setLight(uint32_t index, const RenderLight& light);
void setLightEnable(uint32_t index, bool on);
void setTextureFactor(Color32 colour);
void setTexture(uint32_t stage, ITexture* texture);
void setTextureFilter(uint32_t stage, uint32_t minFilter, uint32_t magFilter, uint32_t mipFilter);
void setTextureCoordIndex(uint32_t stage, uint32_t index);
void setTextureTransformFlags(uint32_t stage, uint32_t flags);
void setTextureAddressModes(uint32_t stage, uint32_t u, uint32_t v, uint32_t w);
void setTextureMatrix(uint32_t stage, const Mat4& matrix);
void setMipmapBias(uint32_t stage, float bias);

// Direct setters: send only, answer whether the device was changed.
bool setVertexShader(IShaderProgram* object);
bool setPixelShaderDirect(IShaderProgram* object);
bool setBlendOpDirect(uint32_t op);
bool setAlphaBlendEnableDirect(bool on);
bool setAlphaTestEnableDirect(bool on);
bool setAlphaRef(uint32_t value);
bool setAlphaTestFuncDirect(uint32_t function);
bool setDepthBufferModeDirect(uint32_t mode);
bool setZWrite(bool on);
bool setDepthFuncDirect(uint32_t function);
bool setCullModeDirect(uint32_t mode);
bool setFillModeDirect(uint32_t mode);
bool setSpecularEnableDirect(bool on);
bool setFogColorDirect(Color32 colour);
bool setFogVertexModeDirect(uint32_t mode, bool rangeFog);
bool setLightEnableDirect(uint32_t index, bool on);
bool setTextureFactorDirect(Color32 colour);
bool setTextureDirect(uint32_t stage, ITexture* texture);
bool setTextureFilterDirect(uint32_t stage, uint32_t minFilter, uint32_t magFilter, uint32_t mipFilter);
bool setTextureCoordIndexDirect(uint32_t stage, uint32_t index);
bool setTextureTransformFlagsDirect(uint32_t stage, uint32_t flags);
bool setAlphaStage(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);

}  // namespace RenderStateCache

namespace rend {

void markStateDirty(uint32_t state);
void setTextureStageColorOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
void setTextureStageAlphaOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
bool setBlendMode(uint32_t source, uint32_t destination);
bool setLightingEnabled(bool on);
bool setColorWriteMask(uint32_t mask);
bool changeTextureStageColorOp(uint32_t stage, uint32_t op, uint32_t arg1, uint32_t arg2);
bool setTextureAddressMode(uint32_t stage, uint32_t u, uint32_t v, uint32_t w);
bool setMipMapLodBias(uint32_t stage, float bias);
bool setLightEnabled(uint32_t index, bool on);
// Table fog goes off with every change.
bool setVertexFogMode(uint32_t mode, bool rangeFog);
// Fills a zeroed device light by the light's type; a type the device does not
// know gets only the colours.
void toDeviceLight(const RenderLight& light, d3d8::D3DLIGHT8& out);

}  // namespace rend

namespace DirtyIndexList {
// Puts a state on the pending list, so the next apply restores its recorded value.
void add(uint32_t state);
}

}  // namespace orka::tes2
