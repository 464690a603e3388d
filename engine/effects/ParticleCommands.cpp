// The particle template's property commands.
#include "engine/effects/EffectProperty.h"
#include "engine/effects/Particle.h"

namespace orka::tes2::effects {

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

Particle* particle(world::IObjectTemplate* t) { return static_cast<Particle*>(t); }

world::TemplateProperty s_Particle_mesh(
    effectCommandList(), "mesh", CLSID_ParticleTemplate, "std::string",
    [](ConsoleFunction& c, world::IObjectTemplate* t) { c.setResultText(particle(t)->geometryName); },
    [](ConsoleFunction& c, world::IObjectTemplate* t) { particle(t)->geometryName = "MRMMesh:" + c.argText(0); });
EFFECT_PROPERTY(Particle, CLSID_ParticleTemplate, geometry, "std::string", setResultText, argText, geometryName)
EFFECT_BOOL(Particle, CLSID_ParticleTemplate, hasCollisionPhysics, hasCollisionPhysics)
// Accepted for old scripts; particles always respond.
world::TemplateProperty s_Particle_hasResponsePhysics(
    effectCommandList(), "hasResponsePhysics", CLSID_ParticleTemplate, "bool",
    [](ConsoleFunction& c, world::IObjectTemplate*) { c.setResultBool(true); },
    [](ConsoleFunction&, world::IObjectTemplate*) {});
EFFECT_DISTRIBUTION(Particle, CLSID_ParticleTemplate, timeToLive, timeToLive)
EFFECT_DISTRIBUTION(Particle, CLSID_ParticleTemplate, size, size)
EFFECT_DISTRIBUTION(Particle, CLSID_ParticleTemplate, gravityModifier, gravityModifier)
EFFECT_DISTRIBUTION(Particle, CLSID_ParticleTemplate, drag, drag)
EFFECT_FLOAT(Particle, CLSID_ParticleTemplate, sizeModifierX, sizeModifier.x)
EFFECT_FLOAT(Particle, CLSID_ParticleTemplate, sizeModifierY, sizeModifier.y)
EFFECT_FLOAT(Particle, CLSID_ParticleTemplate, sizeModifierZ, sizeModifier.z)
EFFECT_PROPERTY(Particle, CLSID_ParticleTemplate, sizeModifier, "Vec3", setResultVec3, argVec3, sizeModifier)
EFFECT_CURVE(Particle, CLSID_ParticleTemplate, sizeOverTime, sizeOverTime)
EFFECT_CURVE(Particle, CLSID_ParticleTemplate, gravityModifierOverTime, gravityModifierOverTime)
EFFECT_CURVE(Particle, CLSID_ParticleTemplate, dragOverTime, dragOverTime)
EFFECT_CURVE(Particle, CLSID_ParticleTemplate, alphaOverTime, alphaOverTime)

}  // namespace

}  // namespace orka::tes2::effects
