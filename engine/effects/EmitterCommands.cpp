// The emitter template's property commands.
#include "engine/effects/EffectProperty.h"
#include "engine/effects/Emitter.h"

namespace orka::tes2::effects {

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

#define EMITTER_BOOL(name) EFFECT_BOOL(Emitter, CLSID_EmitterTemplate, name, name)
#define EMITTER_FLOAT(name) EFFECT_FLOAT(Emitter, CLSID_EmitterTemplate, name, name)
#define EMITTER_DISTRIBUTION(name) EFFECT_DISTRIBUTION(Emitter, CLSID_EmitterTemplate, name, name)

EFFECT_PROPERTY(Emitter, CLSID_EmitterTemplate, template, "std::string", setResultText, argText, childTemplateName)
EMITTER_BOOL(useCameraOrientation)
EMITTER_BOOL(looping)
EMITTER_BOOL(startAtCreation)
EMITTER_FLOAT(intensityAtSpeed)
EMITTER_BOOL(addEmitterSpeed)
EMITTER_FLOAT(emitterSpeedScale)
// Only a chance is taken; anything else keeps the old value without a word.
world::TemplateProperty s_Emitter_startProbability(
    effectCommandList(), "startProbability", CLSID_EmitterTemplate, "float",
    [](ConsoleFunction& c, world::IObjectTemplate* t) { c.setResultFloat(static_cast<Emitter*>(t)->startProbability); },
    [](ConsoleFunction& c, world::IObjectTemplate* t) {
      const float value = c.argFloat(0);
      if (value >= 0.0f && value <= 1.0f) static_cast<Emitter*>(t)->startProbability = value;
    });
EMITTER_FLOAT(lodDistance)
EFFECT_CURVE(Emitter, CLSID_EmitterTemplate, intensityOverTime, intensityOverTime)
EMITTER_DISTRIBUTION(delay)
EMITTER_DISTRIBUTION(timeToLive)
EMITTER_DISTRIBUTION(intensity)
EMITTER_DISTRIBUTION(relativePositionInDof)
EMITTER_DISTRIBUTION(relativePositionInUp)
EMITTER_DISTRIBUTION(relativePositionInRight)
EMITTER_DISTRIBUTION(positionalSpeedInDof)
EMITTER_DISTRIBUTION(positionalSpeedInUp)
EMITTER_DISTRIBUTION(positionalSpeedInRight)
EMITTER_DISTRIBUTION(rotationalSpeedInDof)
EMITTER_DISTRIBUTION(rotationalSpeedInUp)
EMITTER_DISTRIBUTION(rotationalSpeedInRight)
EMITTER_DISTRIBUTION(startRotation)
EMITTER_BOOL(hasOverDamage)
EMITTER_BOOL(noPhysics)
EMITTER_BOOL(showInFirstPerson)
EMITTER_BOOL(showInThirdPerson)
EMITTER_BOOL(addChild)
EMITTER_BOOL(moveToWaterSurface)
EMITTER_BOOL(isSpawnEffect)

}  // namespace

}  // namespace orka::tes2::effects
