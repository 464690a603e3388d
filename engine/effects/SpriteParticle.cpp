#include "engine/effects/SpriteParticle.h"

#include <new>

#include "engine/effects/EffectProperty.h"
#include "engine/effects/SpriteParticleObject.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/rend/BlendMode.h"
#include "engine/rend/ITextureManager.h"
#include "engine/world/BlockPool.h"

namespace orka::tes2::effects {

namespace {

geom::ParticleSystemTemplate* makeParticleSystemTemplate() { return new (std::nothrow) geom::ParticleSystemTemplate(); }

}  // namespace

Hook<geom::ParticleSystemTemplate* (*)()> g_createParticleSystemTemplate{"g_createParticleSystemTemplate", &makeParticleSystemTemplate};

SpriteParticleNew::SpriteParticleNew() : m_system(g_createParticleSystemTemplate()) {
  setFlags(world::TFPreCacheObject, 0);
}

// Systems still held by objects lose their template and particles here and
// go with their holders' last reference.
SpriteParticleNew::~SpriteParticleNew() {
  if (m_system) m_system->release();
}

world::IObjectTemplate* SpriteParticleNew::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SpriteParticleTemplate || family == world::CLSID_ObjectTemplate ? this : nullptr;
}

world::IObject* SpriteParticleNew::createObject() {
  if (!spriteParticlePool().exists()) return nullptr;
  return new SpriteParticleObject(this);
}

void SpriteParticleNew::setTexture(const std::string& name) {
  if (!m_system) return;
  if (useMipMaps || !gTextureManager) {
    m_system->setTexture(name);
    return;
  }
  const bool mipMaps = gTextureManager->getMipmaps();
  gTextureManager->setMipmaps(false);
  m_system->setTexture(name);
  gTextureManager->setMipmaps(mipMaps);
}

bool SpriteParticleNew::writeScript(io::IBasicStream* out) {
  if (!ObjectTemplate::writeScript(out)) return false;
  if (!m_system) return true;
  const geom::ParticleSystemTemplate& s = *m_system;
  std::string text;
  auto line = [&text](const char* name, const std::string& value) {
    text += std::string("ObjectTemplate.") + name + " " + value + "\n";
  };
  auto flag = [&line](const char* name, bool on) {
    if (on) line(name, "1");
  };
  // Only the kind and the first number decide; the second and the sign do not.
  auto draw = [&line](const char* name, const RandomDistribution& d, float defaultFirst) {
    if (d.kind != CRD_NONE || d.first != defaultFirst) line(name, valueText(d));
  };
  auto curve = [&line](const char* name, const OverTimeDistribution& c) {
    const std::string given = valueText(c);
    if (!given.empty()) line(name, given);
  };
  flag("hasCollisionPhysics", s.hasCollisionPhysics);
  flag("hasResponsePhysics", s.hasResponsePhysics);
  draw("timeToLive", s.timeToLive, 10.0f);
  draw("size", s.size, 1.0f);
  draw("gravityModifier", s.gravityModifier, 1.0f);
  draw("drag", s.drag, 0.0f);
  curve("sizeOverTime", s.sizeOverTime);
  curve("gravityModifierOverTime", s.gravityModifierOverTime);
  curve("dragOverTime", s.dragOverTime);
  if (!s.getTexture().empty()) {
    line("texture", s.getTexture());
    if (!useMipMaps) line("useMipMaps", "0");
  }
  flag("turnsInMovingDirection", s.turnsInMovingDirection);
  line("initRotation", valueText(s.initRotation));
  flag("useUVRotation", s.getUseUVRotation());
  draw("XYSizeRatio", s.XYSizeRatio, 1.0f);
  if (s.getSrcBlendMode() != rend::BMSourceAlpha) line("srcBlendMode", rend::blendModeName(s.getSrcBlendMode()));
  if (s.getDestBlendMode() != rend::BMInvSourceAlpha)
    line("destBlendMode", rend::blendModeName(s.getDestBlendMode()));
  draw("rotationSpeed", s.rotationSpeed, 1.0f);
  curve("XYSizeRatioOverTime", s.XYSizeRatioOverTime);
  curve("rotationSpeedOverTime", s.rotationSpeedOverTime);
  line("colorRGBAOverTime", valueText(s.colorRGBAOverTime));
  draw("alphaTestRef", s.alphaTestRef, 0.0f);
  curve("alphaTestRefOverTime", s.alphaTestRefOverTime);
  flag("hasStaticColor", s.hasStaticColor);
  // Compared unsigned, so a negative count is written back too.
  if (static_cast<uint32_t>(s.getNumAnimationFrames()) > 1) {
    line("numAnimationFrames", std::to_string(s.getNumAnimationFrames()));
    line("initAnimationFrame", valueText(s.initAnimationFrame));
    line("animationSpeed", valueText(s.animationSpeed));
    curve("animationSpeedOverTime", s.animationSpeedOverTime);
  }
  return writeAll(out, text);
}

}  // namespace orka::tes2::effects
