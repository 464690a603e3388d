// The sprite particle template's property commands, in their registration
// order. Every setting but useMipMaps lives in the particle-system template;
// a template without one takes and answers nothing.
#include "engine/effects/EffectProperty.h"
#include "engine/effects/SpriteParticle.h"
#include "engine/geom/ParticleSystem.h"
#include "engine/rend/BlendMode.h"
#include "engine/world/TemplatePropertyCommand.h"

namespace orka::tes2::effects {

namespace {

using world::IObjectTemplate;
using world::TemplatePropertyCommand;

constexpr const char* c_blendModeType = "orka::tes2::rend::BlendMode";

// A word that is no blend mode leaves the value of the previous call.
bool readBlendMode(const std::string& text, ConsoleValue& value) {
  rend::BlendMode mode;
  if (!rend::parseBlendMode(text, mode)) return false;
  value.i = mode;
  return true;
}

void writeBlendMode(const ConsoleValue& value, std::string& out) { out += rend::blendModeName(value.i); }

world::TemplateValueTypeRegistration s_blendModeType({c_blendModeType, ConsoleValue::Int, &readBlendMode,
                                                      &writeBlendMode});

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

SpriteParticleNew* sprites(IObjectTemplate* t) { return static_cast<SpriteParticleNew*>(t); }
geom::ParticleSystemTemplate* sys(IObjectTemplate* t) { return sprites(t)->particleSystemTemplate(); }

// A setting of the particle-system template: the get and set bodies see the
// call as c and the particle-system template as s.
#define SPRITE_PROPERTY(name, type, getBody, setBody)                                             \
  TemplatePropertyCommand s_##name(                                                             \
      effectCommandList(), #name, CLSID_SpriteParticleTemplate, type,                           \
      [](ConsoleFunction& c, IObjectTemplate* t) {                                              \
        if (auto* s = sys(t)) getBody;                                                          \
      },                                                                                        \
      [](ConsoleFunction& c, IObjectTemplate* t) {                                              \
        if (auto* s = sys(t)) setBody;                                                          \
      });
#define SPRITE_BOOL(name) SPRITE_PROPERTY(name, "bool", c.setResultBool(s->name), s->name = c.argBool(0))
#define SPRITE_DISTRIBUTION(name)                                                                 \
  SPRITE_PROPERTY(name, "RandomDistribution", TemplatePropertyCommand::setResultDistribution(c, s->name), \
                  s->name = TemplatePropertyCommand::argDistribution(c, 0))
#define SPRITE_CURVE(name)                                                                        \
  SPRITE_PROPERTY(name, "OverTimeDistribution", c.setResultText(valueText(s->name)),             \
                  s->name = readCurve<OverTimeDistribution>(c.argText(0)))

SPRITE_BOOL(hasCollisionPhysics)
SPRITE_BOOL(hasResponsePhysics)
SPRITE_DISTRIBUTION(timeToLive)
SPRITE_DISTRIBUTION(size)
SPRITE_DISTRIBUTION(gravityModifier)
SPRITE_DISTRIBUTION(drag)
SPRITE_CURVE(sizeOverTime)
SPRITE_CURVE(gravityModifierOverTime)
SPRITE_CURVE(dragOverTime)
SPRITE_PROPERTY(texture, "std::string", c.setResultText(s->getTexture()),
                ((void)s, sprites(t)->setTexture(c.argText(0))))
SPRITE_PROPERTY(useMipMaps, "bool", ((void)s, c.setResultBool(sprites(t)->useMipMaps)),
                ((void)s, sprites(t)->useMipMaps = c.argBool(0)))
SPRITE_BOOL(turnsInMovingDirection)
SPRITE_PROPERTY(useUVRotation, "bool", c.setResultBool(s->getUseUVRotation()), s->setUseUVRotation(c.argBool(0)))
SPRITE_DISTRIBUTION(initRotation)
SPRITE_PROPERTY(srcBlendMode, c_blendModeType, c.setResultInt(s->getSrcBlendMode()),
                s->setSrcBlendMode(static_cast<rend::BlendMode>(c.argInt(0))))
SPRITE_PROPERTY(destBlendMode, c_blendModeType, c.setResultInt(s->getDestBlendMode()),
                s->setDestBlendMode(static_cast<rend::BlendMode>(c.argInt(0))))
SPRITE_DISTRIBUTION(initAnimationFrame)
SPRITE_PROPERTY(numAnimationFrames, "int", c.setResultInt(s->getNumAnimationFrames()),
                s->setNumAnimationFrames(c.argInt(0)))
SPRITE_DISTRIBUTION(animationSpeed)
SPRITE_CURVE(animationSpeedOverTime)
SPRITE_CURVE(XYSizeRatioOverTime)
SPRITE_CURVE(rotationSpeedOverTime)
SPRITE_DISTRIBUTION(XYSizeRatio)
SPRITE_DISTRIBUTION(rotationSpeed)
// Each call starts from four channels of 1, not the template's 255.
SPRITE_PROPERTY(colorRGBAOverTime, "OverTimeVec4Distribution", c.setResultText(valueText(s->colorRGBAOverTime)),
                s->colorRGBAOverTime = readCurve<OverTimeVec4Distribution>(c.argText(0)))
SPRITE_DISTRIBUTION(alphaTestRef)
SPRITE_CURVE(alphaTestRefOverTime)
SPRITE_BOOL(hasStaticColor)

}  // namespace

}  // namespace orka::tes2::effects
