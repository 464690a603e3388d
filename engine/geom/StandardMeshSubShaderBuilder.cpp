#include "engine/geom/StandardMeshSubShaderBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/rend/IRenderView.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom {

namespace {

constexpr uint32_t c_modulate2x = 5;
constexpr uint32_t c_blendCurrentAlpha = 16;
constexpr uint32_t c_cameraSpaceReflection = 0x30000;

struct BlendName {
  const char* name;
  uint32_t value;
};
constexpr BlendName c_blendNames[] = {
    {"zero", 1},           {"one", 2},           {"sourceColor", 3}, {"invSourceColor", 4},
    {"sourceAlpha", 5},    {"invSourceAlpha", 6}, {"destAlpha", 7},   {"invDestAlpha", 8},
    {"destColor", 9},      {"invDestColor", 10},  {"sourceAlphaSat", 11},
};

// A name outside the table keeps the default.
uint32_t blendValue(const std::string& name, uint32_t fallback) {
  for (const BlendName& b : c_blendNames)
    if (equalsNoCase(name, b.name)) return b.value;
  return fallback;
}

bool sameMaterial(const RenderMaterial& a, const RenderMaterial& b) {
  return std::memcmp(a.diffuse, b.diffuse, sizeof a.diffuse) == 0 &&
         std::memcmp(a.specular, b.specular, sizeof a.specular) == 0 &&
         std::memcmp(a.ambient, b.ambient, sizeof a.ambient) == 0 &&
         std::memcmp(a.emissive, b.emissive, sizeof a.emissive) == 0 && a.power == b.power;
}

void copyVec4(float* out, const Vec4& v) { out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w; }

}  // namespace

IBase* StandardMeshSubShaderBuilder::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_ISubShaderBuilder || iid == IID_IStandardMeshSubShaderBuilder ? this : nullptr;
}

bool StandardMeshSubShaderBuilder::beginSubShader(const std::string& name, const std::string& second) {
  m_name = name;
  m_secondName = second;
  m_settings.clear();
  return true;
}

void StandardMeshSubShaderBuilder::setString(const std::string& key, const std::string& text) {
  Setting& s = m_settings[key] = Setting{};
  s.kind = 0, s.text = text;
}
void StandardMeshSubShaderBuilder::setFloat(const std::string& key, float value) {
  Setting& s = m_settings[key] = Setting{};
  s.kind = 1, s.number = value;
}
void StandardMeshSubShaderBuilder::setInteger(const std::string& key, int value) {
  Setting& s = m_settings[key] = Setting{};
  s.kind = 2, s.integer = value;
}
void StandardMeshSubShaderBuilder::setBool(const std::string& key, bool value) {
  Setting& s = m_settings[key] = Setting{};
  s.kind = 3, s.flag = value;
}
void StandardMeshSubShaderBuilder::setVector(const std::string& key, const Vec4& value) {
  Setting& s = m_settings[key] = Setting{};
  s.kind = 4, s.vector = value;
}

const StandardMeshSubShaderBuilder::Setting* StandardMeshSubShaderBuilder::find(const std::string& key,
                                                                                  int kind) const {
  auto it = m_settings.find(key);
  return it != m_settings.end() && it->second.kind == kind ? &it->second : nullptr;
}

// Flags take a bool, the integers 0 and 1 and the floats 0.0 and 1.0.
bool StandardMeshSubShaderBuilder::readFlag(const std::string& key, bool fallback) const {
  auto it = m_settings.find(key);
  if (it == m_settings.end()) return fallback;
  const Setting& s = it->second;
  if (s.kind == 3) return s.flag;
  if (s.kind == 2 && (s.integer == 0 || s.integer == 1)) return s.integer == 1;
  if (s.kind == 1 && (s.number == 0.0f || s.number == 1.0f)) return s.number == 1.0f;
  return fallback;
}

int32_t StandardMeshSubShaderBuilder::materialIndex(const RenderMaterial& material) {
  for (size_t i = 0; i < m_materials.size(); ++i)
    if (sameMaterial(m_materials[i], material)) return int32_t(i);
  m_materials.push_back(material);
  return int32_t(m_materials.size() - 1);
}

IShader* StandardMeshSubShaderBuilder::endSubShader() {
  auto* shader = new StandardMeshSubShader(this, m_name);
  shader->transparent = readFlag("transparent", false);
  shader->lighting = readFlag("lighting", true);
  shader->lightingSpecular = readFlag("lightingSpecular", false);
  shader->twoSided = readFlag("twosided", false);
  shader->environmentMap = readFlag("envmap", false);
  shader->textureFade = readFlag("textureFade", false);
  shader->depthWrite = readFlag("depthWrite", true);
  if (shader->lighting) {
    RenderMaterial material;
    const Vec4 white(1, 1, 1, 1);
    const Setting* diffuse = find("materialDiffuse", 4);
    const Setting* specular = find("materialSpecular", 4);
    const Setting* power = find("materialSpecularPower", 1);
    copyVec4(material.diffuse, diffuse ? diffuse->vector : white);
    copyVec4(material.ambient, white);
    copyVec4(material.specular, specular ? specular->vector : white);
    copyVec4(material.emissive, Vec4(0, 0, 0, 0));
    material.power = power ? power->number : 20.0f;
    shader->materialIndex = materialIndex(material);
  }
  if (const Setting* ref = find("alphaTestRef", 1))
    shader->alphaReference = uint32_t(std::clamp(std::nearbyint(ref->number * 255.0f), 0.0f, 255.0f));
  if (const Setting* texture = find("texture", 0); texture && !texture->text.empty() && gTextureManager)
    shader->texture = gTextureManager->getTexture(texture->text);
  if (const Setting* s = find("blendSrc", 0); s && !s->text.empty()) shader->blendSource = blendValue(s->text, 5);
  if (const Setting* s = find("blendDest", 0); s && !s->text.empty())
    shader->blendDestination = blendValue(s->text, 6);
  m_settings.clear();
  return shader;
}

void StandardMeshSubShaderBuilder::forget(StandardMeshSubShader* shader) {
  m_subShaders.erase(std::remove(m_subShaders.begin(), m_subShaders.end(), shader), m_subShaders.end());
}

void StandardMeshSubShaderBuilder::beginFrame(IRenderView* view, bool skipStates) {
  m_currentMaterial = -1;
  RenderStateCache::pushStates();
  m_skipStates = skipStates;
  if (skipStates) {
    RenderStateCache::lockStates();
    return;
  }
  if (d3d8::IDirect3DDevice8* device = RenderStateCache::getDirect3DDevice()) device->SetCurrentTexturePalette(0);
  if (view) {
    Mat4 rotation = view->getViewMatrix();
    rotation.setRow(3, Vec3(0, 0, 0), 1.0f);
    Mat4 transposed;
    transposed.transpose(rotation);
    Mat4 turn;
    turn.at(0, 0) = -1.0f, turn.at(2, 2) = -1.0f;  // 180 degrees about y
    m_environmentTransform.multiply(transposed, turn);
  }
  m_environmentTexture = nullptr;
  if (gShaderManager) m_environmentTexture = gShaderManager->getTextureParam(gShaderManager->getParameterIndex("envmap"));
  rend::setTextureStageColorOp(0, c_modulate2x, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_DIFFUSE);
  rend::setTextureStageAlphaOp(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_DIFFUSE);
  RenderStateCache::setBlendFactors(5, 6);
  RenderStateCache::setAlphaTestEnable(true);
  RenderStateCache::setAlphaTestFunc(5);
  RenderStateCache::setTextureMatrix(1, m_environmentTransform);
  RenderStateCache::lockStates();
}

void StandardMeshSubShaderBuilder::endFrame() {
  RenderStateCache::unlockStates();
  rend::markStateDirty(STexture0);
  rend::markStateDirty(SWorldMatrix);
  if (!m_skipStates) {
    for (uint32_t state : {uint32_t(STextureFactor), uint32_t(STexture0 + 1), uint32_t(SAlphaBlendEnable),
                           uint32_t(SDepthWriteEnable), uint32_t(SAlphaTestRef), uint32_t(SBlendMode),
                           uint32_t(SCullMode), uint32_t(SLightingEnable), uint32_t(SSpecularEnable),
                           uint32_t(SMaterial), uint32_t(SProjectionMatrix)})
      rend::markStateDirty(state);
    for (uint32_t stage = 0; stage < 3; ++stage) {
      rend::markStateDirty(SColorCombine0 + stage);
      rend::markStateDirty(SAlphaCombine0 + stage);
    }
  }
  RenderStateCache::popStates();
  m_skipStates = false;
}

StandardMeshSubShader::StandardMeshSubShader(StandardMeshSubShaderBuilder* builder, const std::string& name)
    : m_builder(builder), m_name(name) {
  m_builder->addRef();
  m_builder->m_subShaders.push_back(this);
}

StandardMeshSubShader::~StandardMeshSubShader() {
  if (texture) texture->release();
  m_builder->forget(this);
  m_builder->release();
}

IBase* StandardMeshSubShader::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IShader ? this : nullptr;
}

void StandardMeshSubShader::beginPass(int) {
  StandardMeshSubShaderBuilder& b = *m_builder;
  RenderStateCache::setTextureDirect(0, texture);
  if (b.m_skipStates) return;
  if (textureFade) {
    RenderStateCache::setAlphaBlendEnableDirect(true);
    RenderStateCache::setZWrite(false);
    rend::setBlendMode(5, 6);
    RenderStateCache::setAlphaRef(0);
  } else if (transparent && b.m_transparentBlend) {
    RenderStateCache::setAlphaBlendEnableDirect(true);
    RenderStateCache::setZWrite(depthWrite && g_objectOpaque);
    rend::setBlendMode(blendSource, blendDestination);
    RenderStateCache::setAlphaRef(0);
  } else {
    RenderStateCache::setAlphaBlendEnableDirect(g_objectBlend);
    rend::setBlendMode(5, 6);
    RenderStateCache::setZWrite(depthWrite && g_objectOpaque);
    RenderStateCache::setAlphaRef(alphaReference);
  }
  RenderStateCache::setCullModeDirect(twoSided ? 1 : 3);
  const bool lightmapActive = b.m_lightmap && b.m_lightmapEnable && !transparent;
  if (lighting && !lightmapActive) {
    rend::setLightingEnabled(true);
    RenderStateCache::setSpecularEnableDirect(lightingSpecular);
    if (materialIndex != -1 && materialIndex != b.m_currentMaterial &&
        size_t(materialIndex) < b.m_materials.size()) {
      RenderStateCache::setMaterial(b.m_materials[size_t(materialIndex)]);
      b.m_currentMaterial = materialIndex;
    }
    rend::changeTextureStageColorOp(0, c_modulate2x, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_DIFFUSE);
  } else {
    rend::setLightingEnabled(false);
    rend::changeTextureStageColorOp(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_DIFFUSE);
    if (lightmapActive && !textureFade) {
      RenderStateCache::setTextureDirect(1, b.m_lightmap);
      rend::changeTextureStageColorOp(1, c_modulate2x, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TEXTURE);
      return;
    }
  }
  if (environmentMap && b.m_environmentTexture && !g_brightnessBelow255 && !g_environmentMapsOff) {
    RenderStateCache::setTextureDirect(1, b.m_environmentTexture);
    RenderStateCache::setTextureTransformFlagsDirect(1, 3);
    RenderStateCache::setTextureCoordIndexDirect(1, c_cameraSpaceReflection);
    RenderStateCache::setAlphaStage(1, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TEXTURE);
    rend::changeTextureStageColorOp(1, c_blendCurrentAlpha, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TEXTURE);
  } else {
    rend::changeTextureStageColorOp(1, d3d8::D3DTOP_MODULATE, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TFACTOR);
    if (textureFade)
      RenderStateCache::setAlphaStage(1, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_TFACTOR, d3d8::D3DTA_CURRENT);
    else
      RenderStateCache::setAlphaStage(1, d3d8::D3DTOP_MODULATE, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TFACTOR);
  }
  rend::changeTextureStageColorOp(2, d3d8::D3DTOP_DISABLE, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TEXTURE);
  RenderStateCache::setAlphaStage(2, d3d8::D3DTOP_DISABLE, d3d8::D3DTA_CURRENT, d3d8::D3DTA_TEXTURE);
}

void StandardMeshSubShader::endPass(int) {
  if (m_builder->m_skipStates) return;
  if (twoSided) RenderStateCache::setCullModeDirect(3);
  if (textureFade) RenderStateCache::setAlphaStage(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_DIFFUSE);
  if (environmentMap) {
    RenderStateCache::setTextureTransformFlagsDirect(1, 0);
    RenderStateCache::setTextureCoordIndexDirect(1, 1);
  }
}

}  // namespace orka::tes2::geom
