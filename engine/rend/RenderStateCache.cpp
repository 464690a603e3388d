#include "engine/rend/RenderStateCache.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/ITexture.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

using namespace orka::d3d8;

StateBlock::StateBlock() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  blendColor = ambient = fogColor = textureFactor = Color32{0xFFFFFFFFu};
  for (RenderLight& l : lights) {
    l = RenderLight{};
    l.diffuse[0] = l.diffuse[1] = l.diffuse[2] = 1.0f;
    l.specular[0] = l.specular[1] = l.specular[2] = 1.0f;
    l.range = 1000.0f;
  }
}

namespace {

struct CacheState {
  StateBlock blocks[c_stateBlockCount];
  StateBlock device;  // values last sent
  uint32_t depth = 0;
  StateBlock* current = &blocks[0];
  uint32_t refusedPushes = 0;
  IDirect3DBaseTexture8* boundTextures[c_cachedStages] = {};
  uint8_t pending[c_renderStateCount] = {};
  uint32_t pendingList[c_renderStateCount] = {};
  uint32_t pendingCount = 0;
  bool locked = false;
  VertexShaderBinding vertexShader;
  uint32_t pendingPixelShader = 0;
  bool pixelShaderPending = false;
  uint32_t pixelShaderHandle = 0;
  bool fogEnableMirror = false;
  float fogStartMirror = 0.0f, fogEndMirror = 0.0f;
  IPCRenderer* renderer = nullptr;
  IDirect3DDevice8* d3d = nullptr;
  StateBlock scratch;  // direct setters build their value here
  bool passThrough = false;  // every set reaches the device
};

// Built before main; nothing touches the cache from a static initialiser.
CacheState g_cache;
inline CacheState& g() { return g_cache; }

IDirect3DBaseTexture8* const c_unknownTexture =
    reinterpret_cast<IDirect3DBaseTexture8*>(static_cast<uintptr_t>(0xDEDEDEDEu));

uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

void rs(D3DRENDERSTATETYPE state, uint32_t value) {
  if (g().d3d) g().d3d->SetRenderState(state, value);
}

void tss(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  if (g().d3d) g().d3d->SetTextureStageState(stage, type, value);
}

void transform(uint32_t state, const Mat4& m) {
  if (!g().d3d) return;
  D3DMATRIX d;
  std::memcpy(&d, m.m, sizeof d);
  g().d3d->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(state), &d);
}

bool same(const Mat4& a, const Mat4& b) { return a == b; }
bool same(const RenderMaterial& a, const RenderMaterial& b) {
  for (int i = 0; i < 4; ++i) {
    if (a.diffuse[i] != b.diffuse[i] || a.ambient[i] != b.ambient[i] || a.specular[i] != b.specular[i] ||
        a.emissive[i] != b.emissive[i]) {
      return false;
    }
  }
  return a.power == b.power;
}
bool same(const RenderLight& a, const RenderLight& b) {
  for (int i = 0; i < 3; ++i) {
    if (a.diffuse[i] != b.diffuse[i] || a.specular[i] != b.specular[i] || a.ambient[i] != b.ambient[i]) return false;
  }
  return a.type == b.type && a.position == b.position && a.direction == b.direction && a.range == b.range &&
         a.falloff == b.falloff && a.attenuation0 == b.attenuation0 && a.attenuation1 == b.attenuation1 &&
         a.attenuation2 == b.attenuation2 && a.theta == b.theta && a.phi == b.phi;
}
bool same3(const uint32_t a[3], const uint32_t b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// The device texture behind a texture, through proxies; a chain longer than
// a few links is taken for a cycle and gives none.
IDirect3DBaseTexture8* resolveTexture(ITexture* texture) {
  for (int link = 0; texture && link < 16; ++link) {
    if (auto* device = queryAs<IDeviceTexture>(texture, IID_IDeviceTexture)) {
      IDirect3DBaseTexture8** slot = device->getNativeTextureSlot();
      return slot ? *slot : nullptr;
    }
    auto* proxy = queryAs<ITextureProxy>(texture, IID_ITextureProxy);
    if (!proxy) return nullptr;
    texture = proxy->getProxiedTexture();
  }
  return nullptr;
}

bool bindTexture(uint32_t stage, ITexture* texture) {
  CacheState& s = g();
  IDirect3DBaseTexture8* device = resolveTexture(texture);
  auto* t2 = queryAs<ITexture2D>(texture, IID_ITexture2D);
  // Each use lets a streaming texture follow the renderer's lod hint; the
  // first mip level it answers is the device texture's from now on.
  if (t2 && device) {
    const int32_t firstLevel = t2->updateLevelOfDetail();
    if (firstLevel >= 0) device->SetLOD(static_cast<uint32_t>(firstLevel));
  }
  if (device == s.boundTextures[stage] && !s.passThrough) return false;
  s.boundTextures[stage] = device;
  if (s.renderer) {
    s.renderer->countTextureSwitch(device);
    if (t2) {
      s.renderer->addBoundTextureBytes(t2->getWidth() * t2->getHeight() * (t2->getBitsPerPixel() / 8));
    }
  }
  s.pending[STexture0 + stage] = 0;
  if (s.d3d) s.d3d->SetTexture(stage, device);
  return true;
}

bool bindVertexShader(IShaderProgram* object) {
  CacheState& s = g();
  VertexShaderBinding& b = s.vertexShader;
  b.object = object;
  if (!object) {
    if (b.softwareProcessing) {
      if (s.renderer) s.renderer->setSoftwareVertexProcessing(false);
      b.softwareProcessing = false;
      b.handle = 0;
    }
    return true;
  }
  auto* device = queryAs<IShaderProgram>(object, IID_IDeviceVertexShader);
  if (!device || !device->getHandleSlot()) return true;
  const uint32_t handle = *device->getHandleSlot();
  if (handle == b.handle && !s.passThrough) return true;
  b.handle = handle;
  if (!device->getFunctionTokens().empty()) {
    if (!b.softwareProcessing && s.renderer &&
        (s.renderer->getVertexShaderVersion() == 0 || s.renderer->getMaxVertexShaderConstants() < 96)) {
      s.renderer->setSoftwareVertexProcessing(true);
      b.softwareProcessing = true;
    }
  } else if (b.softwareProcessing) {
    if (s.renderer) s.renderer->setSoftwareVertexProcessing(false);
    b.softwareProcessing = false;
  }
  if (s.d3d) s.d3d->SetVertexShader(handle);
  return true;
}

bool bindPixelShader(IShaderProgram* object) {
  CacheState& s = g();
  const uint32_t handle = object ? object->getHandle() : 0;
  if (handle == s.pixelShaderHandle && !s.passThrough) return false;
  s.pixelShaderHandle = handle;
  s.pendingPixelShader = handle;
  s.pixelShaderPending = true;
  return true;
}

// Compares one value with the device cache and sends it when it differs (or
// always). Answers whether something was sent.
template <class T>
bool sendIf(T& cached, const T& value, bool always) {
  if (!always && cached == value) return false;
  cached = value;
  return true;
}

// The device step of a state: `src` holds the value. Answers whether the device changed.
bool sendState(uint32_t state, const StateBlock& src, bool always) {
  CacheState& s = g();
  always = always || s.passThrough;
  StateBlock& dev = s.device;
  // A one-value state sent to one render state.
  auto one = [&](auto& cached, const auto& value, D3DRENDERSTATETYPE rsType, uint32_t deviceValue) {
    if (!sendIf(cached, value, always)) return false;
    rs(rsType, deviceValue);
    return true;
  };
  switch (state) {
    case SVertexShader: return bindVertexShader(src.vertexShader);
    case SPixelShader: return bindPixelShader(src.pixelShader);
    case SBlendMode:
      if (!always && dev.srcBlend == src.srcBlend && dev.destBlend == src.destBlend) return false;
      dev.srcBlend = src.srcBlend;
      dev.destBlend = src.destBlend;
      rs(D3DRS_SRCBLEND, src.srcBlend);
      rs(D3DRS_DESTBLEND, src.destBlend);
      return true;
    case SBlendOp: return one(dev.blendOp, src.blendOp, D3DRS_BLENDOP, src.blendOp);
    case SAlphaBlendEnable:
      return one(dev.alphaBlendEnable, src.alphaBlendEnable, D3DRS_ALPHABLENDENABLE, src.alphaBlendEnable);
    case SAlphaTestEnable:
      return one(dev.alphaTestEnable, src.alphaTestEnable, D3DRS_ALPHATESTENABLE, src.alphaTestEnable);
    case SAlphaTestRef: return one(dev.alphaRef, src.alphaRef, D3DRS_ALPHAREF, src.alphaRef);
    case SAlphaTestFunc: return one(dev.alphaFunc, src.alphaFunc, D3DRS_ALPHAFUNC, src.alphaFunc);
    case SDepthBufferMode: return one(dev.depthMode, src.depthMode, D3DRS_ZENABLE, src.depthMode);
    case SDepthWriteEnable: return one(dev.depthWrite, src.depthWrite, D3DRS_ZWRITEENABLE, src.depthWrite);
    case SDepthBias: return one(dev.depthBias, src.depthBias, D3DRS_ZBIAS, src.depthBias);
    case SDepthFunc: return one(dev.depthFunc, src.depthFunc, D3DRS_ZFUNC, src.depthFunc);
    case SStencilEnable: return one(dev.stencilEnable, src.stencilEnable, D3DRS_STENCILENABLE, src.stencilEnable);
    case SStencilPassOp: return one(dev.stencilPassOp, src.stencilPassOp, D3DRS_STENCILPASS, src.stencilPassOp);
    case SStencilFunc: return one(dev.stencilFunc, src.stencilFunc, D3DRS_STENCILFUNC, src.stencilFunc);
    case SStencilTestValue: return one(dev.stencilRef, src.stencilRef, D3DRS_STENCILREF, src.stencilRef);
    case SWorldMatrix:
    case SViewMatrix:
    case SProjectionMatrix: {
      const Mat4& value = state == SWorldMatrix ? src.world : state == SViewMatrix ? src.view : src.projection;
      Mat4& cached = state == SWorldMatrix ? dev.world : state == SViewMatrix ? dev.view : dev.projection;
      if (!always && same(cached, value)) return false;
      cached = value;
      transform(state == SWorldMatrix ? D3DTS_WORLD : state == SViewMatrix ? D3DTS_VIEW : D3DTS_PROJECTION, value);
      return true;
    }
    case SCullMode: return one(dev.cullMode, src.cullMode, D3DRS_CULLMODE, src.cullMode);
    case SFillMode: return one(dev.fillMode, src.fillMode, D3DRS_FILLMODE, src.fillMode);
    case SLightingEnable: return one(dev.lighting, src.lighting, D3DRS_LIGHTING, src.lighting);
    case SSpecularEnable: return one(dev.specular, src.specular, D3DRS_SPECULARENABLE, src.specular);
    case SMaterial: {
      if (!always && same(dev.material, src.material)) return false;
      dev.material = src.material;
      if (s.d3d) {
        D3DMATERIAL8 m;
        const RenderMaterial& r = src.material;
        m.Diffuse = D3DCOLORVALUE{r.diffuse[0], r.diffuse[1], r.diffuse[2], r.diffuse[3]};
        m.Ambient = D3DCOLORVALUE{r.ambient[0], r.ambient[1], r.ambient[2], r.ambient[3]};
        m.Specular = D3DCOLORVALUE{r.specular[0], r.specular[1], r.specular[2], r.specular[3]};
        m.Emissive = D3DCOLORVALUE{r.emissive[0], r.emissive[1], r.emissive[2], r.emissive[3]};
        m.Power = r.power;
        s.d3d->SetMaterial(&m);
      }
      return true;
    }
    case SMaterialSource:
      if (!always && dev.materialSourceWhich == src.materialSourceWhich && dev.materialSource == src.materialSource) {
        return false;
      }
      dev.materialSourceWhich = src.materialSourceWhich;
      dev.materialSource = src.materialSource;
      if (src.materialSourceWhich < 4) {
        rs(static_cast<D3DRENDERSTATETYPE>(D3DRS_DIFFUSEMATERIALSOURCE + src.materialSourceWhich), src.materialSource);
      }
      return true;
    case SShadeMode:
      return one(dev.shadeSmooth, src.shadeSmooth, D3DRS_SHADEMODE, src.shadeSmooth ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
    case SNormalizeNormalsEnable:
      return one(dev.normalizeNormals, src.normalizeNormals, D3DRS_NORMALIZENORMALS, src.normalizeNormals);
    case SLocalViewerEnable: return one(dev.localViewer, src.localViewer, D3DRS_LOCALVIEWER, src.localViewer);
    case SAmbient: return one(dev.ambient, src.ambient, D3DRS_AMBIENT, src.ambient.argb);
    case SColorWrite: return one(dev.colorWrite, src.colorWrite, D3DRS_COLORWRITEENABLE, src.colorWrite);
    case SReserved36: dev.state36 = src.state36; return false;
    case SLineWidth: dev.lineWidth = src.lineWidth; return false;
    case SFogEnable:
      if (!one(dev.fogEnable, src.fogEnable, D3DRS_FOGENABLE, src.fogEnable)) return false;
      s.fogEnableMirror = src.fogEnable != 0;
      return true;
    case SFogVertexMode:
      if (!always && dev.fogVertexMode == src.fogVertexMode && dev.fogRange == src.fogRange) return false;
      dev.fogVertexMode = src.fogVertexMode;
      dev.fogRange = src.fogRange;
      rs(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
      rs(D3DRS_FOGVERTEXMODE, src.fogVertexMode);
      rs(D3DRS_RANGEFOGENABLE, src.fogRange);
      return true;
    case SFogPixelMode:
      if (!sendIf(dev.fogPixelMode, src.fogPixelMode, always)) return false;
      rs(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
      rs(D3DRS_FOGTABLEMODE, src.fogPixelMode);
      return true;
    case SFogStart:
      if (!one(dev.fogStart, src.fogStart, D3DRS_FOGSTART, floatBits(src.fogStart))) return false;
      s.fogStartMirror = src.fogStart;
      return true;
    case SFogEnd:
      if (!one(dev.fogEnd, src.fogEnd, D3DRS_FOGEND, floatBits(src.fogEnd))) return false;
      s.fogEndMirror = src.fogEnd;
      return true;
    case SFogDensity: return one(dev.fogDensity, src.fogDensity, D3DRS_FOGDENSITY, floatBits(src.fogDensity));
    case SFogColor: return one(dev.fogColor, src.fogColor, D3DRS_FOGCOLOR, src.fogColor.argb);
    case SPointSpriteEnable:
      return one(dev.pointSpriteEnable, src.pointSpriteEnable, D3DRS_POINTSPRITEENABLE, src.pointSpriteEnable);
    case SPointSpriteScaleEnable:
      return one(dev.pointScaleEnable, src.pointScaleEnable, D3DRS_POINTSCALEENABLE, src.pointScaleEnable);
    case SPointSpriteSize: return one(dev.pointSize, src.pointSize, D3DRS_POINTSIZE, floatBits(src.pointSize));
    case SPointSpriteSizeMin:
      return one(dev.pointSizeMin, src.pointSizeMin, D3DRS_POINTSIZE_MIN, floatBits(src.pointSizeMin));
    case SPointSpriteSizeMax:
      return one(dev.pointSizeMax, src.pointSizeMax, D3DRS_POINTSIZE_MAX, floatBits(src.pointSizeMax));
    case SPointSpriteScaleA:
      return one(dev.pointScaleA, src.pointScaleA, D3DRS_POINTSCALE_A, floatBits(src.pointScaleA));
    case SPointSpriteScaleB:
      return one(dev.pointScaleB, src.pointScaleB, D3DRS_POINTSCALE_B, floatBits(src.pointScaleB));
    case SPointSpriteScaleC:
      return one(dev.pointScaleC, src.pointScaleC, D3DRS_POINTSCALE_C, floatBits(src.pointScaleC));
    case STextureFactor:
      return one(dev.textureFactor, src.textureFactor, D3DRS_TEXTUREFACTOR, src.textureFactor.argb);
    default: break;
  }
  if (state >= SLight && state < SLight + c_cachedLights) {
    const uint32_t i = state - SLight;
    if (!always && same(dev.lights[i], src.lights[i])) return false;
    dev.lights[i] = src.lights[i];
    if (s.d3d) {
      D3DLIGHT8 light;
      std::memset(&light, 0, sizeof light);
      rend::toDeviceLight(src.lights[i], light);
      s.d3d->SetLight(i, &light);
    }
    return true;
  }
  if (state >= SLightEnable && state < SLightEnable + c_cachedLights) {
    const uint32_t i = state - SLightEnable;
    if (!sendIf(dev.lightEnable[i], src.lightEnable[i], always)) return false;
    if (s.d3d) s.d3d->LightEnable(i, src.lightEnable[i]);
    return true;
  }
  if (state >= STexture0 && state < STexture0 + c_cachedStages) {
    return bindTexture(state - STexture0, src.textures[state - STexture0]);
  }
  if (state >= SColorCombine0 && state < SAlphaCombine0 + c_cachedStages) {
    const bool colour = state < SAlphaCombine0;
    const uint32_t stage = state - (colour ? SColorCombine0 : SAlphaCombine0);
    uint32_t* cached = colour ? dev.colorCombine[stage] : dev.alphaCombine[stage];
    const uint32_t* value = colour ? src.colorCombine[stage] : src.alphaCombine[stage];
    if (!always && same3(cached, value)) return false;
    std::memcpy(cached, value, 3 * sizeof(uint32_t));
    tss(stage, colour ? D3DTSS_COLOROP : D3DTSS_ALPHAOP, value[0]);
    tss(stage, colour ? D3DTSS_COLORARG1 : D3DTSS_ALPHAARG1, value[1]);
    tss(stage, colour ? D3DTSS_COLORARG2 : D3DTSS_ALPHAARG2, value[2]);
    return true;
  }
  if (state >= STexturePalette0 && state < STexturePalette0 + c_cachedStages) return false;
  if (state >= STextureFilter0 && state < STextureFilter0 + c_cachedStages) {
    const uint32_t stage = state - STextureFilter0;
    if (!always && same3(dev.filters[stage], src.filters[stage])) return false;
    std::memcpy(dev.filters[stage], src.filters[stage], sizeof dev.filters[stage]);
    tss(stage, D3DTSS_MINFILTER, src.filters[stage][0]);
    tss(stage, D3DTSS_MAGFILTER, src.filters[stage][1]);
    tss(stage, D3DTSS_MIPFILTER, src.filters[stage][2]);
    return true;
  }
  if (state >= STextureCoord0 && state < STextureCoord0 + c_cachedStages) {
    const uint32_t stage = state - STextureCoord0;
    if (!sendIf(dev.texCoordIndex[stage], src.texCoordIndex[stage], always)) return false;
    tss(stage, D3DTSS_TEXCOORDINDEX, src.texCoordIndex[stage]);
    return true;
  }
  if (state >= STextureTransform0 && state < STextureTransform0 + c_cachedStages) {
    const uint32_t stage = state - STextureTransform0;
    if (!sendIf(dev.transformFlags[stage], src.transformFlags[stage], always)) return false;
    tss(stage, D3DTSS_TEXTURETRANSFORMFLAGS, src.transformFlags[stage]);
    return true;
  }
  if (state >= STextureAddressMode0 && state < STextureAddressMode0 + c_cachedStages) {
    const uint32_t stage = state - STextureAddressMode0;
    if (!always && same3(dev.addressModes[stage], src.addressModes[stage])) return false;
    std::memcpy(dev.addressModes[stage], src.addressModes[stage], sizeof dev.addressModes[stage]);
    tss(stage, D3DTSS_ADDRESSU, src.addressModes[stage][0]);
    tss(stage, D3DTSS_ADDRESSV, src.addressModes[stage][1]);
    tss(stage, D3DTSS_ADDRESSW, src.addressModes[stage][2]);
    return true;
  }
  if (state >= STextureMatrix0 && state < STextureMatrix0 + c_cachedStages) {
    const uint32_t stage = state - STextureMatrix0;
    if (!always && same(dev.textureMatrix[stage], src.textureMatrix[stage])) return false;
    dev.textureMatrix[stage] = src.textureMatrix[stage];
    transform(D3DTS_TEXTURE0 + stage, src.textureMatrix[stage]);
    return true;
  }
  if (state >= STextureMipmapBias0 && state < STextureMipmapBias0 + c_cachedStages) {
    const uint32_t stage = state - STextureMipmapBias0;
    if (!sendIf(dev.mipmapBias[stage], src.mipmapBias[stage], always)) return false;
    tss(stage, D3DTSS_MIPMAPLODBIAS, floatBits(src.mipmapBias[stage]));
    return true;
  }

  return false;
}

// Whether the state has a device meaning (or is only kept) when replayed.
bool replayable(uint32_t state) {
  switch (state) {
    case SVertexShaderConstant: case SPixelShaderConstant: case SBackMaterial: case STwosidedLightingEnable:
    case SBackAmbient: case SLineAntialiasingEnable:
      return false;
    default:
      if (state >= STextureAlphaKill0 && state < STextureAlphaKill0 + c_cachedStages) return false;
      if (state >= SBumpEnvLumScale0 && state <= SFrontFaceVertexOrder) return false;
      return state < c_renderStateCount;
  }
}

void record(uint32_t state) {
  StateBlock& b = *g().current;
  if (b.recorded[state]) return;
  b.recorded[state] = 1;
  b.recordedList[b.recordedCount++] = state;
}

void addPending(uint32_t state) {
  CacheState& s = g();
  if (s.pending[state]) return;
  s.pending[state] = 1;
  s.pendingList[s.pendingCount++] = state;
  if (s.pendingCount == c_renderStateCount) s.pendingCount = c_renderStateCount - 1;
}

// Recording setter: the value goes into the current block, then through the device step.
template <class Write>
inline void setRecorded(uint32_t state, bool always, Write write) {
  CacheState& s = g();
  s.pending[state] = 0;
  write(*s.current);
  record(state);
  sendState(state, *s.current, always);
}

template <class Write>
inline bool setDirect(uint32_t state, Write write) {
  CacheState& s = g();
  write(s.scratch);
  return sendState(state, s.scratch, false);
}

const char* const c_stateNames[] = {
    "SVertexShader", "SPixelShader", "SVertexShaderConstant", "SPixelShaderConstant", "SBlendMode", "SBlendOp",
    "SBlendColor", "SAlphaBlendEnable", "SAlphaTestEnable", "SAlphaTestRef", "SAlphaTestFunc", "SDepthBufferMode",
    "SDepthWriteEnable", "SDepthBias", "SDepthFunc", "SStencilEnable", "SStencilPassOp", "SStencilFunc",
    "SStencilTestValue", "SWorldMatrix", "SViewMatrix", "SProjectionMatrix", "SCullMode", "SFillMode",
    "SLightingEnable", "SSpecularEnable", "SMaterial", "SBackMaterial", "SMaterialSource", "SShadeMode",
    "STwosidedLightingEnable", "SNormalizeNormalsEnable", "SLocalViewerEnable", "SAmbient", "SBackAmbient",
    "SColorWrite", nullptr, "SFogEnable", "SFogVertexMode", "SFogPixelMode", "SFogStart", "SFogEnd", "SFogDensity",
    "SFogColor", "SPointSpriteEnable", "SPointSpriteScaleEnable", "SPointSpriteSize", "SPointSpriteSizeMin",
    "SPointSpriteSizeMax", "SPointSpriteScaleA", "SPointSpriteScaleB", "SPointSpriteScaleC"};

const char* const c_stageGroupNames[] = {
    "STexture", "SColorCombine", "SAlphaCombine", "STexturePalette", "STextureFilter", "STextureCoord",
    "STextureTransform", "STextureAddressMode", "STextureMatrix", "STextureAlphaKill", "STextureMipmapBias",
    "SBumpEnvLumScale", "SBumpEnvLumOffset", "SBumpEnvDuDvMatrix"};

}  // namespace

namespace RenderStateCache {

void setPassThrough(bool on) { g().passThrough = on; }
bool isPassThrough() { return g().passThrough; }

void init() {
  CacheState& s = g();
  std::memset(static_cast<void*>(&s.device), 0xDE, sizeof s.device);
  for (auto& t : s.boundTextures) t = c_unknownTexture;
  std::memset(s.pending, 0, sizeof s.pending);
  s.pendingCount = 0;
  s.pendingPixelShader = 0;
  s.pixelShaderPending = false;
  s.vertexShader = VertexShaderBinding{};
  s.depth = 0;
  s.refusedPushes = 0;
  s.locked = false;
  s.current = &s.blocks[0];
  s.renderer = queryAs<IPCRenderer>(gRenderer, IID_IPCRenderer);
  s.d3d = gRenderer ? gRenderer->getDevice() : nullptr;
  pushStates();

  setWorldMatrix(Mat4::identity());
  setViewMatrix(Mat4::identity());
  setAlphaBlendEnable(false);
  setAlphaTestEnable(false);
  setAlphaTestFunc(D3DCMP_ALWAYS);
  setAlphaTestRef(0);
  setBlendFactors(D3DBLEND_ONE, D3DBLEND_ZERO);
  setBlendOp(D3DBLENDOP_ADD);
  rend::markStateDirty(SBlendColor);
  setDepthWriteEnable(true);
  setDepthFunc(D3DCMP_LESSEQUAL);
  setDepthBias(0);
  setDepthBufferMode(D3DZB_TRUE);
  setStencilEnable(false);
  setStencilPassOp(D3DSTENCILOP_KEEP);
  setStencilFunc(D3DCMP_ALWAYS);
  setStencilTestValue(0);
  setLightingEnable(false);
  setSpecularEnable(false);
  setNormalizeNormalsEnable(true);
  setLocalViewerEnable(true);
  setAmbient(Color32::fromBytes(51, 51, 51, 255));
  setShadeMode(true);
  RenderMaterial material;
  for (int i = 0; i < 4; ++i) material.diffuse[i] = material.ambient[i] = material.specular[i] = 1.0f;
  material.power = 20.0f;
  setMaterial(material);
  for (uint32_t which = 0; which < 4; ++which) setMaterialSource(which, D3DMCS_MATERIAL);
  RenderLight light;
  light.direction = Vec3(0, -1, 0);
  light.diffuse[0] = light.diffuse[1] = light.diffuse[2] = 1.0f;
  light.specular[0] = light.specular[1] = light.specular[2] = 1.0f;
  light.range = 1000.0f;
  for (uint32_t i = 0; i < c_cachedLights; ++i) setLight(i, light);
  for (uint32_t i = 0; i < c_cachedLights; ++i) setLightEnable(i, false);
  setFogEnable(false);
  setFogPixelMode(D3DFOG_LINEAR);
  setFogVertexMode(D3DFOG_LINEAR, false);
  setFogStart(0.0f);
  setFogEnd(0.0f);
  setFogDensity(1.0f);
  setFogColor(Color32::fromBytes(255, 255, 255, 0));
  setPointSpriteEnable(false);
  setPointSpriteScaleEnable(false);
  setPointSpriteSize(1.0f);
  setPointSpriteSizeMin(1.0f);
  setPointSpriteSizeMax(64.0f);
  setPointSpriteScaleA(1.0f);
  setPointSpriteScaleB(0.0f);
  setPointSpriteScaleC(0.0f);
  // Left-handed perspective: 60 degrees, aspect 0.75, near 0.1, far 2000.
  const float cot = 1.0f / std::tan(30.0f * c_degToRad);
  const float q = 2000.0f / (2000.0f - 0.1f);
  setProjectionMatrix(Mat4(Vec4(cot * 0.75f, 0, 0, 0), Vec4(0, cot, 0, 0), Vec4(0, 0, q, 1), Vec4(0, 0, -0.1f * q, 0)));
  setCullMode(D3DCULL_CCW);
  setFillMode(D3DFILL_SOLID);
  const uint32_t mip = gameDisplay().getMipFilter();
  for (uint32_t stage = 0; stage < c_cachedStages; ++stage) {
    const uint32_t op = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    rend::setTextureStageColorOp(stage, op, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    rend::setTextureStageAlphaOp(stage, op, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    setTexture(stage, nullptr);
    rend::markStateDirty(STexturePalette0 + stage);
    setTextureCoordIndex(stage, stage);
    setTextureFilter(stage, D3DTEXF_LINEAR, D3DTEXF_LINEAR, mip);
    setTextureAddressModes(stage, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
    setTextureTransformFlags(stage, D3DTTFF_DISABLE);
    setMipmapBias(stage, 0.0f);
    setTextureMatrix(stage, Mat4::identity());
  }
  setTextureFactor(Color32{0});
  setVertexShaderObject(nullptr);
  setPixelShader(nullptr);
  setColorWrite(15);
  s.current->state36 = 0;
  rend::markStateDirty(SReserved36);
  s.current->lineWidth = 0.0f;
  rend::markStateDirty(SLineWidth);
}

IDirect3DDevice8* getDirect3DDevice() { return g().d3d; }
void detachDevice() {
  g().d3d = nullptr;
  g().renderer = nullptr;
}
uint32_t getDepth() { return g().depth; }
VertexShaderBinding& vertexShaderBinding() { return g().vertexShader; }
bool getFogEnableMirror() { return g().fogEnableMirror; }
float getFogStartMirror() { return g().fogStartMirror; }
float getFogEndMirror() { return g().fogEndMirror; }

void pushStates() {
  CacheState& s = g();
  // A push past the stack is refused and counted, so its pop is absorbed too.
  if (s.depth >= c_stateBlockCount) {
    ++s.refusedPushes;
    ORKA_LOG(DTError) << "RenderStateCache: state block stack full (" << c_stateBlockCount << "), push refused";
    return;
  }
  s.current = &s.blocks[s.depth++];
  std::memset(s.current->recorded, 0, sizeof s.current->recorded);
  s.current->recordedCount = 0;
}

void popStates() {
  CacheState& s = g();
  if (s.refusedPushes > 0) {
    --s.refusedPushes;
    return;
  }
  if (s.depth <= 1) {
    ORKA_LOG(DTError) << "RenderStateCache: the base state block cannot be popped";
    return;
  }
  const StateBlock& popped = *s.current;
  for (uint32_t i = 0; i < popped.recordedCount; ++i) addPending(popped.recordedList[i]);
  --s.depth;
  s.current = &s.blocks[s.depth - 1];
}

void applyStates() {
  CacheState& s = g();
  if (!gRendererInScene) return;
  if (!s.locked) {
    for (uint32_t i = 0; i < s.pendingCount; ++i) {
      const uint32_t state = s.pendingList[i];
      if (!s.pending[state]) continue;
      const StateBlock* source = nullptr;
      for (int32_t b = static_cast<int32_t>(s.depth) - 1; b >= 0 && !source; --b) {
        if (s.blocks[b].recorded[state]) source = &s.blocks[b];
      }
      if (!source) continue;
      if (!replayable(state)) {
        std::ostringstream name;
        printStateName(name, state);
        ORKA_LOG(DTError) << "Missing default state " << name.str() << " (" << state << ")";
        continue;
      }
      sendState(state, *source, false);
    }
  }
  if (s.pixelShaderPending) {
    if (s.d3d) s.d3d->SetPixelShader(s.pendingPixelShader);
    s.pixelShaderPending = false;
  }
  if (s.locked) return;
  for (uint32_t i = 0; i < s.pendingCount; ++i) s.pending[s.pendingList[i]] = 0;
  std::memset(s.pending, 0, sizeof s.pending);
  s.pendingCount = 0;
}

void lockStates() {
  applyStates();
  g().locked = true;
}

void unlockStates() { g().locked = false; }

void printStateName(std::ostream& out, uint32_t state) {
  if (state < sizeof c_stateNames / sizeof c_stateNames[0] && c_stateNames[state]) {
    out << c_stateNames[state];
  } else if (state == SLight) {
    out << "SLight";
  } else if (state == SLightEnable) {
    out << "SLightEnable";
  } else if (state == STextureFactor) {
    out << "STextureFactor";
  } else if (state >= STexture0 && state < SFrontFaceVertexOrder) {
    out << c_stageGroupNames[(state - STexture0) / 4] << (state - STexture0) % 4;
  } else if (state == SFrontFaceVertexOrder) {
    out << "SFrontFaceVertexOrder";
  } else if (state == SLineWidth) {
    out << "SLineWidth";
  } else if (state == SLineAntialiasingEnable) {
    out << "SLineAntialiasingEnable";
  } else {
    out << "Unknown State " << state;
  }
}

// Recording setters.
void setVertexShaderObject(IShaderProgram* o) { setRecorded(SVertexShader, false, [&](StateBlock& b) { b.vertexShader = o; }); }
void setPixelShader(IShaderProgram* o) { setRecorded(SPixelShader, false, [&](StateBlock& b) { b.pixelShader = o; }); }
void setBlendFactors(uint32_t src, uint32_t dst) {
  setRecorded(SBlendMode, false, [&](StateBlock& b) { b.srcBlend = src, b.destBlend = dst; });
}
void setBlendOp(uint32_t v) { setRecorded(SBlendOp, false, [&](StateBlock& b) { b.blendOp = v; }); }
void setAlphaBlendEnable(bool v) { setRecorded(SAlphaBlendEnable, false, [&](StateBlock& b) { b.alphaBlendEnable = v; }); }
void setAlphaTestEnable(bool v) { setRecorded(SAlphaTestEnable, false, [&](StateBlock& b) { b.alphaTestEnable = v; }); }
void setAlphaTestRef(uint32_t v) { setRecorded(SAlphaTestRef, false, [&](StateBlock& b) { b.alphaRef = v; }); }
void setAlphaTestFunc(uint32_t v) { setRecorded(SAlphaTestFunc, false, [&](StateBlock& b) { b.alphaFunc = v; }); }
void setDepthBufferMode(uint32_t v) { setRecorded(SDepthBufferMode, false, [&](StateBlock& b) { b.depthMode = v; }); }
void setDepthWriteEnable(bool v) { setRecorded(SDepthWriteEnable, false, [&](StateBlock& b) { b.depthWrite = v; }); }
void setDepthBias(uint32_t v) { setRecorded(SDepthBias, false, [&](StateBlock& b) { b.depthBias = v; }); }
void setDepthFunc(uint32_t v) { setRecorded(SDepthFunc, false, [&](StateBlock& b) { b.depthFunc = v; }); }
void setStencilEnable(bool v) { setRecorded(SStencilEnable, false, [&](StateBlock& b) { b.stencilEnable = v; }); }
void setStencilPassOp(uint32_t v) { setRecorded(SStencilPassOp, false, [&](StateBlock& b) { b.stencilPassOp = v; }); }
void setStencilFunc(uint32_t v) { setRecorded(SStencilFunc, false, [&](StateBlock& b) { b.stencilFunc = v; }); }
void setStencilTestValue(uint32_t v) { setRecorded(SStencilTestValue, false, [&](StateBlock& b) { b.stencilRef = v; }); }
void setWorldMatrix(const Mat4& m) { setRecorded(SWorldMatrix, true, [&](StateBlock& b) { b.world = m; }); }
void setViewMatrix(const Mat4& m) { setRecorded(SViewMatrix, true, [&](StateBlock& b) { b.view = m; }); }
void setProjectionMatrix(const Mat4& m) { setRecorded(SProjectionMatrix, true, [&](StateBlock& b) { b.projection = m; }); }
void setCullMode(uint32_t v) { setRecorded(SCullMode, false, [&](StateBlock& b) { b.cullMode = v; }); }
void setFillMode(uint32_t v) { setRecorded(SFillMode, false, [&](StateBlock& b) { b.fillMode = v; }); }
void setLightingEnable(bool v) { setRecorded(SLightingEnable, false, [&](StateBlock& b) { b.lighting = v; }); }
void setSpecularEnable(bool v) { setRecorded(SSpecularEnable, false, [&](StateBlock& b) { b.specular = v; }); }
void setNormalizeNormalsEnable(bool v) {
  setRecorded(SNormalizeNormalsEnable, false, [&](StateBlock& b) { b.normalizeNormals = v; });
}
void setLocalViewerEnable(bool v) { setRecorded(SLocalViewerEnable, false, [&](StateBlock& b) { b.localViewer = v; }); }
void setMaterial(const RenderMaterial& m) { setRecorded(SMaterial, true, [&](StateBlock& b) { b.material = m; }); }
void setMaterialSource(uint32_t which, uint32_t source) {
  setRecorded(SMaterialSource, false, [&](StateBlock& b) { b.materialSourceWhich = which, b.materialSource = source; });
}
void setShadeMode(bool smooth) { setRecorded(SShadeMode, false, [&](StateBlock& b) { b.shadeSmooth = smooth; }); }
void setAmbient(Color32 c) { setRecorded(SAmbient, false, [&](StateBlock& b) { b.ambient = c; }); }
void setColorWrite(uint32_t v) { setRecorded(SColorWrite, false, [&](StateBlock& b) { b.colorWrite = v; }); }
void setFogEnable(bool v) { setRecorded(SFogEnable, false, [&](StateBlock& b) { b.fogEnable = v; }); }
void setFogStart(float v) { setRecorded(SFogStart, false, [&](StateBlock& b) { b.fogStart = v; }); }
void setFogEnd(float v) { setRecorded(SFogEnd, false, [&](StateBlock& b) { b.fogEnd = v; }); }
void setFogDensity(float v) { setRecorded(SFogDensity, false, [&](StateBlock& b) { b.fogDensity = v; }); }
void setFogColor(Color32 c) { setRecorded(SFogColor, false, [&](StateBlock& b) { b.fogColor = c; }); }
void setFogVertexMode(uint32_t mode, bool range) {
  setRecorded(SFogVertexMode, false, [&](StateBlock& b) { b.fogVertexMode = mode, b.fogRange = range; });
}
void setFogPixelMode(uint32_t mode) { setRecorded(SFogPixelMode, false, [&](StateBlock& b) { b.fogPixelMode = mode; }); }
void setPointSpriteEnable(bool v) { setRecorded(SPointSpriteEnable, false, [&](StateBlock& b) { b.pointSpriteEnable = v; }); }
void setPointSpriteScaleEnable(bool v) {
  setRecorded(SPointSpriteScaleEnable, false, [&](StateBlock& b) { b.pointScaleEnable = v; });
}
void setPointSpriteSize(float v) { setRecorded(SPointSpriteSize, false, [&](StateBlock& b) { b.pointSize = v; }); }
void setPointSpriteSizeMin(float v) { setRecorded(SPointSpriteSizeMin, false, [&](StateBlock& b) { b.pointSizeMin = v; }); }
void setPointSpriteSizeMax(float v) { setRecorded(SPointSpriteSizeMax, false, [&](StateBlock& b) { b.pointSizeMax = v; }); }
void setPointSpriteScaleA(float v) { setRecorded(SPointSpriteScaleA, false, [&](StateBlock& b) { b.pointScaleA = v; }); }
void setPointSpriteScaleB(float v) { setRecorded(SPointSpriteScaleB, false, [&](StateBlock& b) { b.pointScaleB = v; }); }
void setPointSpriteScaleC(float v) { setRecorded(SPointSpriteScaleC, false, [&](StateBlock& b) { b.pointScaleC = v; }); }
void setLight(uint32_t i, const RenderLight& l) {
  if (i >= c_cachedLights) return;
  setRecorded(SLight + i, true, [&](StateBlock& b) { b.lights[i] = l; });
}
void setLightEnable(uint32_t i, bool on) {
  if (i >= c_cachedLights) return;
  setRecorded(SLightEnable + i, false, [&](StateBlock& b) { b.lightEnable[i] = on; });
}
void setTextureFactor(Color32 c) { setRecorded(STextureFactor, false, [&](StateBlock& b) { b.textureFactor = c; }); }
void setTexture(uint32_t stage, ITexture* t) {
  if (stage >= c_cachedStages) return;
  setRecorded(STexture0 + stage, false, [&](StateBlock& b) { b.textures[stage] = t; });
}
void setTextureFilter(uint32_t stage, uint32_t mn, uint32_t mg, uint32_t mp) {
  if (stage >= c_cachedStages) return;
  setRecorded(STextureFilter0 + stage, false, [&](StateBlock& b) {
    b.filters[stage][0] = mn, b.filters[stage][1] = mg, b.filters[stage][2] = mp;
  });
}
void setTextureCoordIndex(uint32_t stage, uint32_t index) {
  if (stage >= c_cachedStages) return;
  setRecorded(STextureCoord0 + stage, false, [&](StateBlock& b) { b.texCoordIndex[stage] = index; });
}
void setTextureTransformFlags(uint32_t stage, uint32_t flags) {
  if (stage >= c_cachedStages) return;
  setRecorded(STextureTransform0 + stage, false, [&](StateBlock& b) { b.transformFlags[stage] = flags; });
}
void setTextureAddressModes(uint32_t stage, uint32_t u, uint32_t v, uint32_t w) {
  if (stage >= c_cachedStages) return;
  setRecorded(STextureAddressMode0 + stage, false, [&](StateBlock& b) {
    b.addressModes[stage][0] = u, b.addressModes[stage][1] = v, b.addressModes[stage][2] = w;
  });
}
void setTextureMatrix(uint32_t stage, const Mat4& m) {
  if (stage >= c_cachedStages) return;
  setRecorded(STextureMatrix0 + stage, true, [&](StateBlock& b) { b.textureMatrix[stage] = m; });
}
void setMipmapBias(uint32_t stage, float bias) {
  if (stage >= c_cachedStages) return;
  setRecorded(STextureMipmapBias0 + stage, false, [&](StateBlock& b) { b.mipmapBias[stage] = bias; });
}

// Direct setters.
bool setVertexShader(IShaderProgram* o) { return bindVertexShader(o); }
bool setPixelShaderDirect(IShaderProgram* o) { return bindPixelShader(o); }
bool setBlendOpDirect(uint32_t v) { return setDirect(SBlendOp, [&](StateBlock& b) { b.blendOp = v; }); }
bool setAlphaBlendEnableDirect(bool v) { return setDirect(SAlphaBlendEnable, [&](StateBlock& b) { b.alphaBlendEnable = v; }); }
bool setAlphaTestEnableDirect(bool v) { return setDirect(SAlphaTestEnable, [&](StateBlock& b) { b.alphaTestEnable = v; }); }
bool setAlphaRef(uint32_t v) { return setDirect(SAlphaTestRef, [&](StateBlock& b) { b.alphaRef = v; }); }
bool setAlphaTestFuncDirect(uint32_t v) { return setDirect(SAlphaTestFunc, [&](StateBlock& b) { b.alphaFunc = v; }); }
bool setDepthBufferModeDirect(uint32_t v) { return setDirect(SDepthBufferMode, [&](StateBlock& b) { b.depthMode = v; }); }
bool setZWrite(bool v) { return setDirect(SDepthWriteEnable, [&](StateBlock& b) { b.depthWrite = v; }); }
bool setDepthFuncDirect(uint32_t v) { return setDirect(SDepthFunc, [&](StateBlock& b) { b.depthFunc = v; }); }
bool setCullModeDirect(uint32_t v) { return setDirect(SCullMode, [&](StateBlock& b) { b.cullMode = v; }); }
bool setFillModeDirect(uint32_t v) { return setDirect(SFillMode, [&](StateBlock& b) { b.fillMode = v; }); }
bool setSpecularEnableDirect(bool v) { return setDirect(SSpecularEnable, [&](StateBlock& b) { b.specular = v; }); }
bool setFogColorDirect(Color32 c) { return setDirect(SFogColor, [&](StateBlock& b) { b.fogColor = c; }); }
bool setFogVertexModeDirect(uint32_t mode, bool range) {
  return setDirect(SFogVertexMode, [&](StateBlock& b) { b.fogVertexMode = mode, b.fogRange = range; });
}
bool setLightEnableDirect(uint32_t i, bool on) {
  if (i >= c_cachedLights) return false;
  return setDirect(SLightEnable + i, [&](StateBlock& b) { b.lightEnable[i] = on; });
}
bool setTextureFactorDirect(Color32 c) { return setDirect(STextureFactor, [&](StateBlock& b) { b.textureFactor = c; }); }
bool setTextureDirect(uint32_t stage, ITexture* t) { return stage < c_cachedStages && bindTexture(stage, t); }
bool setTextureFilterDirect(uint32_t stage, uint32_t mn, uint32_t mg, uint32_t mp) {
  if (stage >= c_cachedStages) return false;
  return setDirect(STextureFilter0 + stage, [&](StateBlock& b) {
    b.filters[stage][0] = mn, b.filters[stage][1] = mg, b.filters[stage][2] = mp;
  });
}
bool setTextureCoordIndexDirect(uint32_t stage, uint32_t index) {
  if (stage >= c_cachedStages) return false;
  return setDirect(STextureCoord0 + stage, [&](StateBlock& b) { b.texCoordIndex[stage] = index; });
}
bool setTextureTransformFlagsDirect(uint32_t stage, uint32_t flags) {
  if (stage >= c_cachedStages) return false;
  return setDirect(STextureTransform0 + stage, [&](StateBlock& b) { b.transformFlags[stage] = flags; });
}
bool setAlphaStage(uint32_t stage, uint32_t op, uint32_t a1, uint32_t a2) {
  if (stage >= c_cachedStages) return false;
  return setDirect(SAlphaCombine0 + stage, [&](StateBlock& b) {
    b.alphaCombine[stage][0] = op, b.alphaCombine[stage][1] = a1, b.alphaCombine[stage][2] = a2;
  });
}

}  // namespace RenderStateCache

namespace rend {

void markStateDirty(uint32_t state) {
  if (state < c_renderStateCount) record(state);
}

void setTextureStageColorOp(uint32_t stage, uint32_t op, uint32_t a1, uint32_t a2) {
  if (stage >= c_cachedStages) return;
  setRecorded(SColorCombine0 + stage, false, [&](StateBlock& b) {
    b.colorCombine[stage][0] = op, b.colorCombine[stage][1] = a1, b.colorCombine[stage][2] = a2;
  });
}

void setTextureStageAlphaOp(uint32_t stage, uint32_t op, uint32_t a1, uint32_t a2) {
  if (stage >= c_cachedStages) return;
  setRecorded(SAlphaCombine0 + stage, false, [&](StateBlock& b) {
    b.alphaCombine[stage][0] = op, b.alphaCombine[stage][1] = a1, b.alphaCombine[stage][2] = a2;
  });
}

bool setBlendMode(uint32_t src, uint32_t dst) {
  return setDirect(SBlendMode, [&](StateBlock& b) { b.srcBlend = src, b.destBlend = dst; });
}
bool setLightingEnabled(bool on) { return setDirect(SLightingEnable, [&](StateBlock& b) { b.lighting = on; }); }
bool setColorWriteMask(uint32_t mask) { return setDirect(SColorWrite, [&](StateBlock& b) { b.colorWrite = mask; }); }
bool changeTextureStageColorOp(uint32_t stage, uint32_t op, uint32_t a1, uint32_t a2) {
  if (stage >= c_cachedStages) return false;
  return setDirect(SColorCombine0 + stage, [&](StateBlock& b) {
    b.colorCombine[stage][0] = op, b.colorCombine[stage][1] = a1, b.colorCombine[stage][2] = a2;
  });
}
bool setTextureAddressMode(uint32_t stage, uint32_t u, uint32_t v, uint32_t w) {
  if (stage >= c_cachedStages) return false;
  return setDirect(STextureAddressMode0 + stage, [&](StateBlock& b) {
    b.addressModes[stage][0] = u, b.addressModes[stage][1] = v, b.addressModes[stage][2] = w;
  });
}
bool setMipMapLodBias(uint32_t stage, float bias) {
  if (stage >= c_cachedStages) return false;
  return setDirect(STextureMipmapBias0 + stage, [&](StateBlock& b) { b.mipmapBias[stage] = bias; });
}
bool setLightEnabled(uint32_t index, bool on) { return RenderStateCache::setLightEnableDirect(index, on); }
bool setVertexFogMode(uint32_t mode, bool rangeFog) { return RenderStateCache::setFogVertexModeDirect(mode, rangeFog); }

void toDeviceLight(const RenderLight& l, D3DLIGHT8& d) {
  d.Diffuse = D3DCOLORVALUE{l.diffuse[0], l.diffuse[1], l.diffuse[2], 0.0f};
  d.Specular = D3DCOLORVALUE{l.specular[0], l.specular[1], l.specular[2], 0.0f};
  d.Ambient = D3DCOLORVALUE{l.ambient[0], l.ambient[1], l.ambient[2], 0.0f};
  const auto position = D3DVECTOR{l.position.x, l.position.y, l.position.z};
  const auto direction = D3DVECTOR{l.direction.x, l.direction.y, l.direction.z};
  switch (l.type) {
    case 0:
      d.Type = D3DLIGHT_DIRECTIONAL;
      d.Direction = direction;
      break;
    case 1:
    case 2:
      d.Type = l.type == 1 ? D3DLIGHT_POINT : D3DLIGHT_SPOT;
      d.Position = position;
      d.Range = l.range;
      d.Attenuation0 = l.attenuation0;
      d.Attenuation1 = l.attenuation1;
      d.Attenuation2 = l.attenuation2;
      if (l.type == 2) {
        d.Direction = direction;
        d.Falloff = l.falloff;
        d.Theta = l.theta;
        d.Phi = l.phi;
      }
      break;
    default: break;
  }
}

}  // namespace rend

namespace DirtyIndexList {
void add(uint32_t state) {
  if (state < c_renderStateCount) addPending(state);
}
}  // namespace DirtyIndexList

}  // namespace orka::tes2
