#include <algorithm>

#include "engine/geom/GeomLog.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2::geom {

namespace {

// The sprite program slot of particles; the UV-rotation mode (0 or 2) moves
// it to the upright programs whose texture turns instead of the quad.
constexpr uint32_t c_particleSpriteShader = 2;

}  // namespace

ParticleSystemTemplate::ParticleSystemTemplate() {
  m_recordConstants[0] = {1.0f, 1.0f, 1.0f, 1.0f};
  m_recordConstants[1] = {0.0f, 0.0f, 0.0f, 1.0f};
  m_recordConstants[2] = {0.25f, 64.0f, 0.0f, 0.0f};
  m_recordConstants[3] = {1.0f, 0.0f, 0.0f, 1.0f};
  m_recordConstants[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  m_material.constants = m_recordConstants;
  updateMaterial();
}

ParticleSystemTemplate::~ParticleSystemTemplate() {
  // Owners may still hold their systems: they lose their particles and their
  // template, and go when their last reference does.
  std::vector<ParticleSystemGeometry*> instances;
  instances.swap(m_instances);
  for (ParticleSystemGeometry* instance : instances) instance->detachFromTemplate();
  if (m_texture) m_texture->release();
}

IBase* ParticleSystemTemplate::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case 2:
    case IID_IGeometryTemplate: return static_cast<IGeometryTemplate*>(this);
    default: return nullptr;
  }
}

void ParticleSystemTemplate::updateMaterial() {
  m_material.variant = c_particleSpriteShader + static_cast<uint32_t>(m_uvRotationMode);
  m_material.texture = m_texture;
  m_material.sourceBlend = static_cast<uint32_t>(m_srcBlendMode);
  m_material.destBlend = static_cast<uint32_t>(m_destBlendMode);
}

bool ParticleSystemTemplate::loadTexture(const std::string& name) {
  if (!m_textureLoaded) {
    // The first use fixes every particle's life to timeToLive's first value.
    timeToLive.second = timeToLive.first;
    timeToLive.randomSign = false;
  }
  ITexture* texture = nullptr;
  if (!name.empty()) {
    if (!gTextureManager) return false;
    gTextureManager->setSkipMipmapsOverride(0);
    texture = gTextureManager->getTexture("texture/" + name);
    gTextureManager->setSkipMipmapsOverride(-1);
    if (!texture) return false;
  }
  auto* volume = texture ? static_cast<IVolumeTexture*>(texture->queryInterface(IID_IVolumeTexture)) : nullptr;
  if (volume) {
    m_animated = true;
    m_frameGrid = false;
    m_numAnimationFrames = static_cast<int32_t>(volume->getDepth());
  } else {
    m_animated = m_frameGrid = m_numAnimationFrames != 0;
  }
  if (m_texture) m_texture->release();
  m_texture = texture;
  m_textureLoaded = true;
  updateMaterial();
  return true;
}

void ParticleSystemTemplate::ensureLoaded() {
  if (!m_textureLoaded) loadTexture(m_textureName);
}

IGeometry* ParticleSystemTemplate::createGeometry() {
  if (!m_textureLoaded && !loadTexture(m_textureName)) return nullptr;
  if (!g_particleSystemGeometryPool) {
    ORKA_GEOM_ERROR << "mem err";
    return nullptr;
  }
  auto* geometry = new ParticleSystemGeometry(this);
  m_instances.push_back(geometry);
  return geometry;
}

void ParticleSystemTemplate::removeInstance(ParticleSystemGeometry* instance) {
  m_instances.erase(std::remove(m_instances.begin(), m_instances.end(), instance), m_instances.end());
}

void ParticleSystemTemplate::setTexture(const std::string& name) {
  ensureLoaded();
  if (m_texture) m_texture->release();
  m_texture = nullptr;
  updateMaterial();
  if (loadTexture(name)) m_textureName = name;
}

void ParticleSystemTemplate::setNumAnimationFrames(int32_t n) {
  m_numAnimationFrames = n;
  m_animated = m_frameGrid = n > 0;
}

void ParticleSystemTemplate::setSrcBlendMode(rend::BlendMode mode) {
  ensureLoaded();
  m_srcBlendMode = mode;
  updateMaterial();
}

void ParticleSystemTemplate::setDestBlendMode(rend::BlendMode mode) {
  ensureLoaded();
  m_destBlendMode = mode;
  updateMaterial();
}

void ParticleSystemTemplate::setUseUVRotation(bool on) {
  ensureLoaded();
  m_useUVRotation = on;
  m_uvRotationMode = on ? 2 : 0;
  updateMaterial();
}

}  // namespace orka::tes2::geom
