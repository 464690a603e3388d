#include "engine/effects/EffectServices.h"

#include <locale>
#include <sstream>

#include "engine/core/Distributions.h"
#include "engine/rend/IRenderer.h"

namespace orka::tes2::effects {

bool& particlesDisabled() {
  static bool disabled = false;
  return disabled;
}

ConsoleCommandList& effectCommandList() { return getModuleCommandList("effects"); }

Hook<IEffectBundleObject* (*)(world::IObject* object)> g_effectBundleOf{"g_effectBundleOf"};
Hook<ISpriteParticleObject* (*)(world::IObject* object)> g_spriteParticleOf{"g_spriteParticleOf"};
Hook<bool (*)(world::IObject* spriteObject)> g_spriteTemplateHasStaticColor{"g_spriteTemplateHasStaticColor"};

bool differsFromDefault(const RandomDistribution& d, float defaultFirst) {
  return d.kind != CRD_NONE || d.first != defaultFirst || d.second != 0.0f;
}

std::string numberText(float value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}

}  // namespace orka::tes2::effects

namespace orka::tes2::effects {

namespace {
int rendererFrameCount() { return gRenderer ? gRenderer->getFrameCount() : 0; }
}  // namespace

Hook<int (*)()> g_effectFrameCount{"g_effectFrameCount", &rendererFrameCount};

float& intensityScale() {
  static float scale = 1.0f;
  return scale;
}

Hook<world::IObject* (*)(world::IObjectTemplate*, const Vec3&, const Vec3&)> g_spawnObject{"g_spawnObject"};

}  // namespace orka::tes2::effects
