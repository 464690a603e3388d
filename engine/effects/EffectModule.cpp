#include "engine/effects/EffectModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/effects/DecalManager.h"
#include "engine/effects/EffectBundle.h"
#include "engine/effects/EffectBundleObject.h"
#include "engine/effects/Emitter.h"
#include "engine/effects/EmitterObject.h"
#include "engine/effects/LensFlare.h"
#include "engine/effects/Light.h"
#include "engine/effects/Particle.h"
#include "engine/effects/SpriteParticle.h"
#include "engine/effects/SpriteParticleObject.h"
#include "engine/world/BlockPool.h"
#include "engine/sky/SunTemplateMarker.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::effects {

namespace {

const struct {
  ClassId classId;
  const char* typeName;
} c_effectTypes[] = {
    {CLSID_EffectBundleTemplate, "EffectBundle"},    {CLSID_EmitterTemplate, "Emitter"},
    {CLSID_LensFlareTemplate, "LensFlare"},          {CLSID_LightTemplate, "Light"},
    {CLSID_ParticleTemplate, "Particle"},            {CLSID_SpriteParticleTemplate, "SpriteParticle"},
};

}  // namespace

void EffectModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back(
      {CLSID_EffectBundleTemplate, "orka.tes2.world.ObjectTemplate.EffectBundle", &createObject<EffectBundle>});
  list.push_back({CLSID_EmitterTemplate, "orka.tes2.world.ObjectTemplate.Emitter", &createObject<Emitter>});
  list.push_back({CLSID_LightTemplate, "orka.tes2.world.ObjectTemplate.Light", &createObject<Light>});
  list.push_back({CLSID_ParticleTemplate, "orka.tes2.world.ObjectTemplate.Particle", &createObject<Particle>});
  list.push_back({CLSID_SpriteParticleTemplate, "orka.tes2.world.ObjectTemplate.SpriteParticleNew",
                  &createObject<SpriteParticleNew>});
  list.push_back({CLSID_LensFlareTemplate, "orka.tes2.world.ObjectTemplate.LensFlare", &createObject<LensFlare>});
  list.push_back({CLSID_DecalManager, "orka.tes2.world.DecalManager", &createObject<DecalManager>});
}

bool createEffectPools() {
  const bool particles = particlePool().create();
  const bool emitters = emitterPool().create();
  const bool bundles = effectBundlePool().create();
  const bool sprites = spriteParticlePool().create();
  return particles && emitters && bundles && sprites;
}

void releaseEffectPools() {
  particlePool().release();
  emitterPool().release();
  effectBundlePool().release();
  spriteParticlePool().release();
}

void registerEffectTemplateTypes() {
  if (world::g_objectTemplateManager)
    for (const auto& entry : c_effectTypes)
      world::g_objectTemplateManager->registerTemplateType(entry.classId, entry.typeName);
}

namespace {
// Spawn effects make their objects through the running game.
world::IObject* spawnThroughGame(world::IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& angles) {
  return world::g_game ? world::g_game->createObject(objectTemplate, position, angles) : nullptr;
}
}  // namespace

bool EffectModule::init() {
  createEffectPools();
  consoleDictionary().registerCommands(effectCommandList());
  registerEffectTemplateTypes();
  installSpriteParticleHooks();
  installEffectBundleHooks();
  g_spawnObject = &spawnThroughGame;
  sky::setSunTemplateMarker(&markLensFlareSun);
  return true;
}

// The commands and pools stay until the process ends.
bool EffectModule::shutdown() { return true; }

IModule* createEffectModule() { return new EffectModule(); }

}  // namespace orka::tes2::effects
