#include "engine/terrain/PatchSubShaderBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/ITerrain.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/terrain/DeviceValues.h"
#include "engine/terrain/HalfVectorMap.h"
#include "engine/terrain/WaterGeometry.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom {

namespace {

// Scroll positions shared by every builder of the process, never reset.
float s_scroll1 = 0.0f, s_scroll2 = 0.0f, s_scroll3 = 0.0f;

constexpr uint32_t c_fogColourState = 34;

Color32 currentFogColour() {
  uint32_t value = 0;
  if (d3d8::IDirect3DDevice8* device = RenderStateCache::getDirect3DDevice())
    device->GetRenderState(d3d8::D3DRENDERSTATETYPE(c_fogColourState), &value);
  return Color32{value};
}

// A colour component 0 .. 1 as a byte; others end at 0 or 255.
uint8_t channel(float v) { return v > 0.0f ? uint8_t(std::fmin(v * 255.0f, 255.0f)) : 0; }

}  // namespace

PatchSubShaderBuilder::PatchSubShaderBuilder() { setSpecularEnable(true); }

PatchSubShaderBuilder::~PatchSubShaderBuilder() {
  for (ITexture* t : {m_layer1, m_layer2, m_normalmapTexture, m_halfVectorMap})
    if (t) t->release();
}

IBase* PatchSubShaderBuilder::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ISubShaderBuilder || iid == IID_IPatchSubShaderBuilder)
    return static_cast<IPatchSubShaderBuilder*>(this);
  return nullptr;
}

bool PatchSubShaderBuilder::beginSubShader(const std::string& shaderName, const std::string& kind) {
  if (kind != "Mask" && kind != "Single" && kind != "Water") return false;
  m_describedName = shaderName;
  m_describedKind = kind;
  m_settings.clear();
  return true;
}

IShader* PatchSubShaderBuilder::endSubShader() {
  PatchSubShader*& shader = m_shaders[m_describedName];
  if (shader) {
    shader->addRef();
  } else {
    shader = new PatchSubShader(this);
  }
  m_settings.clear();
  return shader;
}

void PatchSubShaderBuilder::forget(PatchSubShader* shader) {
  for (auto it = m_shaders.begin(); it != m_shaders.end(); ++it) {
    if (it->second == shader) {
      m_shaders.erase(it);
      return;
    }
  }
  ORKA_GEOM_ERROR << "Couldn't remove PatchTerrainShader from shader list";
}

void PatchSubShaderBuilder::reset() {
  m_lightDirection = Vec3(0, 0, 0);
  m_timeStep = 0.0f;
}

Vec2 PatchSubShaderBuilder::unitDirection(const Vec2& v) {
  const float l2 = v.x * v.x + v.y * v.y;
  if (std::fabs(l2 - 1.0f) <= 1.1920929e-7f) return v;
  if (l2 < 1.4210855e-14f) return Vec2(0.0f, 0.0f);
  const float inverse = 1.0f / std::sqrt(l2);
  return Vec2(v.x * inverse, v.y * inverse);
}

void PatchSubShaderBuilder::setLightDirection(const Vec3& v) {
  if (v == m_lightDirection) return;
  m_lightDirection = v;
  rebuildHalfVectorMap();
}

void PatchSubShaderBuilder::setSpecularStreakFactor(float f) {
  if (f == m_specularStreakFactor) return;
  m_specularStreakFactor = f;
  rebuildHalfVectorMap();
}

void PatchSubShaderBuilder::rebuildHalfVectorMap() {
  Vec3 direction(m_lightDirection.x, m_lightDirection.y * m_specularStreakFactor, m_lightDirection.z);
  ITexture* made = makeHalfVectorMap(direction);
  if (m_halfVectorMap) m_halfVectorMap->release();
  m_halfVectorMap = made;
  ++m_halfVectorMapBuilds;
}

void PatchSubShaderBuilder::setSpecularEnable(bool on) {
  if (!gRenderer || !gRenderer->hasTexGen() || !gRenderer->hasCubeMaps() || !gRenderer->hasDotProduct3()) return;
  m_specularEnable = on;
  m_renderMethod = on ? PRMMask : PRMSingle;
}

// A layer that cannot be had is logged, not an error. A program that loads no
// textures at all (a dedicated server) asks for none: every start of one would
// log each layer as missing.
void PatchSubShaderBuilder::loadLayer(const std::string& name, std::string& current, ITexture*& texture) {
  if (name == current && texture) return;
  if (name.empty() || !gTextureManager || !gRenderer || gTextureManager->isLoadingDisabled()) return;
  gTextureManager->setSkipMipmapsOverride(0);
  if (ITexture* found = gTextureManager->getTexture(name)) {
    auto* source = queryAs<ITexture2D>(found, IID_ITexture2D);
    ITexture* made = source ? gRenderer->createTexture(source->getWidth(), source->getHeight(),
                                                       source->getLevelCount() / 2, source->getFormat(),
                                                       source->getUsage(), name, nullptr)
                            : nullptr;
    if (made && gTextureManager->loadInto(name, made)) {
      if (texture) texture->release();
      texture = made;
      current = name;
    } else {
      ORKA_LOG(DTLog) << "The water's texture \"" << name << "\" could not be made; its layer keeps \"" << current
                      << "\"";
      if (made) made->release();
    }
    found->release();
  } else {
    ORKA_LOG(DTLog) << "No water texture \"" << name << "\"; its layer keeps \"" << current << "\"";
  }
  gTextureManager->setSkipMipmapsOverride(-1);
}

void PatchSubShaderBuilder::layerMatrix(Mat4& m, float tile, float accumulated, const Vec2& direction) {
  auto small = [](float t) { return std::fabs(t) >= 10.0f ? t - std::trunc(t) : t; };
  m.setIdentity();
  m.at(0, 0) = tile;
  m.at(1, 1) = tile;
  // Texture transforms of two coordinates take their translation from row 2.
  m.at(2, 0) = small(accumulated * direction.x);
  m.at(2, 1) = small(accumulated * direction.y);
}

Vec3 PatchSubShaderBuilder::waterScroll() { return {s_scroll1, s_scroll2, s_scroll3}; }

bool PatchSubShaderBuilder::waterUsesAtiFix() {
  WaterGeometry* water = gTerrain ? gTerrain->getWater() : nullptr;
  return water && water->useATIWin98Fix;
}

void PatchSubShaderBuilder::beginPasses(IRenderView* view) {
  RenderStateCache::pushStates();
  Color32 fog = currentFogColour();
  uint8_t r = uint8_t(fog.argb >> 16), g = uint8_t(fog.argb >> 8), b = uint8_t(fog.argb);
  if (m_renderMethod == PRMMask) r >>= 1, g >>= 1, b >>= 1;
  RenderStateCache::setFogColor(Color32::fromBytes(r, g, b, 255));
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setAlphaTestRef(0);
  RenderStateCache::setCullMode(c_cullNone);
  IRenderView* current = view ? view : gRenderView;
  const float waterLevel = gTerrain ? gTerrain->getWaterLevel(0.0f, 0.0f) : 0.0f;
  m_heightAboveWater = current ? std::fabs(current->getCameraMatrix().row(3).y - waterLevel) : 0.0f;
  if (m_renderMethod == PRMWater) return;
  s_scroll1 += m_scrollLayer1 * m_timeStep;
  s_scroll2 += m_scrollLayer2 * m_timeStep;
  layerMatrix(m_layer1Matrix, m_tileLayer1, s_scroll1, m_scrollDirection1);
  layerMatrix(m_layer2Matrix, m_tileLayer2, s_scroll2, m_scrollDirection2);
  if (m_specularEnable) {
    s_scroll3 += m_scrollNormalmap * m_timeStep;
    layerMatrix(m_normalmapMatrix, m_tileNormalmap, s_scroll3, m_scrollDirectionNormalmap);
  }
  // The view's rotation inverted, turned half a turn about y.
  Mat4 rotation = current ? current->getViewMatrix() : Mat4::identity();
  rotation.setRow(3, Vec3(0, 0, 0), 1.0f);
  Mat4 inverse;
  inverse.transpose(rotation);
  Mat4 halfTurn;
  halfTurn.at(0, 0) = -1.0f;
  halfTurn.at(2, 2) = -1.0f;
  m_reflectionMatrix.multiply(inverse, halfTurn);
}

void PatchSubShaderBuilder::endPasses() { RenderStateCache::popStates(); }

void PatchSubShaderBuilder::setupPass(int pass) {
  const bool atiFix = waterUsesAtiFix();
  if (m_renderMethod == PRMSingle || (m_renderMethod == PRMMask && pass == 0)) {
    RenderStateCache::setTextureAddressModes(0, c_addressWrap, c_addressWrap, c_addressClamp);
    RenderStateCache::setTextureAddressModes(1, c_addressWrap, c_addressWrap, c_addressClamp);
    if (m_renderMethod == PRMMask) RenderStateCache::setDepthWriteEnable(false);
    RenderStateCache::setBlendFactors(c_blendSourceAlpha, c_blendInverseSourceAlpha);
    rend::setTextureStageColorOp(0, c_opModulate, c_argTexture, c_argDiffuse);
    rend::setTextureStageAlphaOp(0, c_opModulate, c_argTexture, c_argDiffuse);
    RenderStateCache::setTexture(0, m_layer1);
    RenderStateCache::setTextureTransformFlags(0, c_transformCount2);
    RenderStateCache::setTextureMatrix(0, m_layer1Matrix);
    const uint32_t op = m_addBlendEnable ? c_opAdd : c_opModulate;
    rend::setTextureStageColorOp(1, op, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(1, op, c_argTexture, c_argCurrent);
    RenderStateCache::setTexture(1, m_layer2);
    if (!atiFix) {
      RenderStateCache::setTextureTransformFlags(1, c_transformCount2);
      RenderStateCache::setTextureMatrix(1, m_layer2Matrix);
      RenderStateCache::setTextureCoordIndex(1, 0);
    }
    rend::setTextureStageColorOp(2, c_opDisable, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(2, c_opDisable, c_argTexture, c_argCurrent);
  } else if (m_renderMethod == PRMMask) {
    RenderStateCache::setDepthWriteEnable(true);
    RenderStateCache::setTextureAddressModes(0, c_addressClamp, c_addressClamp, c_addressClamp);
    rend::setTextureStageColorOp(0, c_opSelectArg1, c_argTexture, c_argCurrent);
    rend::setTextureStageColorOp(1, c_opDotProduct3, c_argTexture, c_argCurrent);
    rend::setTextureStageColorOp(2, c_opModulate, c_argTextureFactor, c_argCurrent);
    rend::setTextureStageColorOp(3, c_opDisable, c_argTexture, c_argCurrent);
    for (uint32_t stage = 0; stage < 3; ++stage) rend::setTextureStageAlphaOp(stage, c_opSelectArg1, c_argDiffuse, c_argCurrent);
    rend::setTextureStageAlphaOp(3, c_opDisable, c_argTexture, c_argCurrent);
    RenderStateCache::setTexture(0, m_halfVectorMap);
    RenderStateCache::setTextureTransformFlags(0, c_transformCount3);
    RenderStateCache::setTextureMatrix(0, m_reflectionMatrix);
    RenderStateCache::setTextureCoordIndex(0, c_coordCameraSpaceReflection);
    RenderStateCache::setTexture(1, m_normalmapTexture);
    if (!atiFix) {
      RenderStateCache::setTextureMatrix(1, m_normalmapMatrix);
      RenderStateCache::setTextureCoordIndex(1, 0);
    }
    RenderStateCache::setTextureFactor(
        Color32::fromBytes(channel(m_specularColor.x), channel(m_specularColor.y), channel(m_specularColor.z), 255));
    RenderStateCache::setBlendFactors(c_blendSourceAlpha, c_blendOne);
    RenderStateCache::setMipmapBias(1, std::fmin(0.0f, 0.3f * m_heightAboveWater - 5.0f));
  } else if (m_renderMethod == PRMWater) {
    RenderStateCache::setTextureAddressModes(0, c_addressWrap, c_addressWrap, c_addressClamp);
    RenderStateCache::setTexture(0, m_layer1);
    rend::setTextureStageColorOp(0, c_opModulate, c_argTexture, c_argDiffuse);
    rend::setTextureStageAlphaOp(0, c_opModulate, c_argTexture, c_argDiffuse);
    rend::setTextureStageColorOp(1, c_opDisable, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(1, c_opDisable, c_argTexture, c_argCurrent);
  } else {
    ORKA_GEOM_ERROR << "Illegal render method!";
  }
}

PatchSubShader::PatchSubShader(PatchSubShaderBuilder* builder) : m_builder(builder) { m_builder->addRef(); }

uint32_t PatchSubShader::release() {
  const uint32_t count = --m_refCount;
  if (count == 0) {
    PatchSubShaderBuilder* builder = m_builder;
    builder->forget(this);
    delete this;
    builder->release();
  }
  return count;
}

IBase* PatchSubShader::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IShader ? this : nullptr;
}

}  // namespace orka::tes2::geom
