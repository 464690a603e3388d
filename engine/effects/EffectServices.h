#pragma once
// What the effects share: their class ids, the process-wide switch that turns
// effect particles off, the calls emitters make on effect bundles and sprite
// particle systems, and the list their console commands join.
#include <cstdint>
#include <string>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
struct RandomDistribution;
}

namespace orka::tes2::world {
class IObject;
class IObjectTemplate;
}

namespace orka::tes2::effects {

constexpr ClassId CLSID_EffectBundleTemplate = 38004;
constexpr ClassId CLSID_EmitterTemplate = 38005;
constexpr ClassId CLSID_LensFlareTemplate = 38009;
constexpr ClassId CLSID_LightTemplate = 38010;
constexpr ClassId CLSID_ParticleTemplate = 38011;
constexpr ClassId CLSID_SpriteParticleTemplate = 38048;
constexpr ClassId CLSID_DecalManager = 50503;

// Set for a dedicated server or a run without display; emitters and bundles read it.
bool& particlesDisabled();

// The effect console commands; the module registers the list at init.
ConsoleCommandList& effectCommandList();

// An effect bundle object counts its running emitters.
class IEffectBundleObject {
 public:
  virtual void addActiveChild(world::IObject* child) = 0;
  virtual void removeActiveChild(world::IObject* child) = 0;
  // The game's effect spawning hands these to the sound controllers 1 and 0.
  virtual void setSoundValues(float soundValue1, float soundValue0) = 0;

 protected:
  ~IEffectBundleObject() = default;
};

// The sprite particle system an emitter feeds instead of making one object per emission.
class ISpriteParticleObject {
 public:
  virtual void addParticle(const Vec3& position, const Vec3& velocity, float staticColorFraction) = 0;
  // No more particles come: the object stops once its last one is gone.
  virtual void finish() = 0;

 protected:
  ~ISpriteParticleObject() = default;
};

// How the effects reach the bundle and sprite kinds, which arrive with their own
// code; until then (and in tests) these hooks answer null.
extern Hook<IEffectBundleObject* (*)(world::IObject* object)> g_effectBundleOf;
extern Hook<ISpriteParticleObject* (*)(world::IObject* object)> g_spriteParticleOf;
// Whether a sprite particle template's system takes a static colour.
extern Hook<bool (*)(world::IObject* spriteObject)> g_spriteTemplateHasStaticColor;

// Writes a float the way scripts write numbers: general format, six digits.
std::string numberText(float value);

// The template writers leave out a distribution whose kind and numbers are at
// the default (CRD_NONE with that first number); the sign flag does not count.
bool differsFromDefault(const RandomDistribution& d, float defaultFirst);

}  // namespace orka::tes2::effects

namespace orka::tes2::effects {

// A geometry that takes a per-axis scale (particles grow and shrink with it).
constexpr InterfaceId IID_IGeometryScale = 3955786234u;
class IGeometryScale : public IBase {
 public:
  virtual void setScale(const Vec3& scale) = 0;
};

// The renderer's frame count (0 without a renderer); tests put their own clock here.
extern Hook<int (*)()> g_effectFrameCount;

// The Game console object's intensityScale: a factor on every emitter's rate.
float& intensityScale();

// The game's spawnObject for spawn effects (template, position, angles in
// degrees); null outside a game.
extern Hook<world::IObject* (*)(world::IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& angles)>
    g_spawnObject;

}  // namespace orka::tes2::effects
