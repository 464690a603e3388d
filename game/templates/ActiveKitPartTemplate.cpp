// Active kit part templates and the family's 23 property commands, in the
// order scripts expect them registered.
#include "game/templates/ActiveKitPartTemplate.h"


#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameEnumerations.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

ActiveKitPartTemplate* active(IObjectTemplate* t) { return static_cast<ActiveKitPartTemplate*>(t); }

// A method of the family with exactly its listed arguments.
struct Method final : TemplatePropertyCommand {
  Method(const char* name, std::initializer_list<const char*> argumentTypes, Access run)
      : TemplatePropertyCommand(gameTemplateCommandList(), name, CLSID_ActiveKitPartTemplate, "void", argumentTypes,
                                static_cast<int>(argumentTypes.size()), static_cast<int>(argumentTypes.size()), run) {}
};

// A property read from its field and written through a converting setter.
struct Property final : TemplatePropertyCommand {
  Property(const char* name, const char* typeName, Access get, Access set)
      : TemplatePropertyCommand(gameTemplateCommandList(), name, CLSID_ActiveKitPartTemplate, typeName, get, set) {}
};

#define ACTIVE_FIELD(command, typeName, field)                                                                    \
  TemplateFieldProperty<ActiveKitPartTemplate, decltype(ActiveKitPartTemplate::field)> s_##command(               \
      gameTemplateCommandList(), #command, CLSID_ActiveKitPartTemplate, typeName, &ActiveKitPartTemplate::field);
#define ACTIVE_SETTER(command, getter, setter)                                                              \
  Property s_##command(                                                                                    \
      #command, "float", [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(active(t)->getter()); }, \
      [](ConsoleFunction& c, IObjectTemplate* t) { active(t)->setter(c.argFloat(0)); });
#define FALLBACK_OVERRIDE(command, stance)                                             \
  Method s_##command(#command, {"std::string"}, [](ConsoleFunction& c, IObjectTemplate* t) { \
    active(t)->setFallbackAnimOverride(ActiveKitPartTemplate::stance, c.argText(0));        \
  });
#define ANIMS(command, stance)                                                                          \
  Method s_##command(#command, {"std::string", "std::string"}, [](ConsoleFunction& c, IObjectTemplate* t) { \
    active(t)->setAnims(ActiveKitPartTemplate::stance, c.argText(0), c.argText(1));                          \
  });

Method s_setActiveAcceleration("setActiveAcceleration", {"tes2::Vec3"}, [](ConsoleFunction& c, IObjectTemplate* t) {
  active(t)->activeAcceleration = c.argVec3(0);
});
Method s_setPassiveAcceleration("setPassiveAcceleration", {"tes2::Vec3"},
                                [](ConsoleFunction& c, IObjectTemplate* t) {
                                  active(t)->passiveAcceleration = c.argVec3(0);
                                });
// The scripts' spelling.
Method s_addToPossitiveMask("addToPossitiveMask", {"KsSoldierTemplate::AsmFlags"},
                            [](ConsoleFunction& c, IObjectTemplate* t) {
                              active(t)->addToPositiveMask(static_cast<uint32_t>(c.argInt(0)));
                            });
Method s_addToNegativeMask("addToNegativeMask", {"KsSoldierTemplate::AsmFlags"},
                           [](ConsoleFunction& c, IObjectTemplate* t) {
                             active(t)->addToNegativeMask(static_cast<uint32_t>(c.argInt(0)));
                           });
Method s_setTrigger("setTrigger", {"io::PlayerInputMap"},
                    [](ConsoleFunction& c, IObjectTemplate* t) { active(t)->triggerInput = c.argInt(0); });
Method s_setActivater("setActivater", {"io::PlayerInputMap"},
                      [](ConsoleFunction& c, IObjectTemplate* t) { active(t)->activationInput = c.argInt(0); });
FALLBACK_OVERRIDE(setInAirFallbackAnimOverride, InAir)
FALLBACK_OVERRIDE(setDefaultFallbackAnimOverride, Default)
FALLBACK_OVERRIDE(setCrouchingFallbackAnimOverride, Crouching)
FALLBACK_OVERRIDE(setLyingFallbackAnimOverride, Lying)
ANIMS(setDefaultAnims, Default)
ANIMS(setInAirAnims, InAir)
ANIMS(setCrouchingAnims, Crouching)
ANIMS(setLyingAnims, Lying)
// Read back per second, as scripts give them.
ACTIVE_SETTER(activeHeatIncrement, getActiveHeatIncrement, setActiveHeatIncrement)
ACTIVE_SETTER(passiveHeatIncrement, getPassiveHeatIncrement, setPassiveHeatIncrement)
ACTIVE_SETTER(coolingFactor, getCoolingFactor, setCoolingFactor)
ACTIVE_FIELD(damping, "float", damping)
ACTIVE_FIELD(burstTime, "float", burstTime)
Property s_burstFrequency(
    "burstFrequency", "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(active(t)->getBurstFrequency()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { active(t)->setBurstFrequency(c.argFloat(0)); });
ACTIVE_FIELD(overrideAirMovementInhibitations, "bool", overrideAirMovementInhibitations)
// Read back in seconds.
ACTIVE_SETTER(activeEffectPersistance, getActiveEffectPersistence, setActiveEffectPersistence)
ACTIVE_FIELD(defaultEffectTemplate, "std::string", defaultEffectTemplate)

#undef ACTIVE_FIELD
#undef ACTIVE_SETTER
#undef FALLBACK_OVERRIDE
#undef ANIMS

// Scripts write "Empty" for a layer that keeps the soldier's own animation.
std::string layerName(const std::string& name) { return name == "Empty" || name == "empty" ? std::string() : name; }

}  // namespace

IObjectTemplate* ActiveKitPartTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ActiveKitPartTemplate ? this : KitPartTemplate::queryTemplateInterface(family);
}

void ActiveKitPartTemplate::setAnims(Stance stance, const std::string& lowerBody, const std::string& upperBody) {
  m_animations[stance].lowerBody = layerName(lowerBody);
  m_animations[stance].upperBody = layerName(upperBody);
}

bool ActiveKitPartTemplate::getFallbackUpperState(std::string& name, uint32_t stateFlags, uint32_t soldierBits) const {
  const std::string& chosen = m_animations[stanceOf(stateFlags, isFreeFalling(soldierBits))].fallbackOverride;
  if (chosen.empty()) return false;
  name = chosen;
  return true;
}

int32_t ActiveKitPartTemplate::getStatePair(std::string& lowerBody, std::string& upperBody, uint32_t stateFlags,
                                            uint32_t soldierBits) const {
  const Animations& pair = m_animations[stanceOf(stateFlags, isFreeFalling(soldierBits))];
  int32_t found = 0;
  if (!pair.lowerBody.empty()) {
    lowerBody = pair.lowerBody;
    found |= 0x1;
  }
  if (!pair.upperBody.empty()) {
    upperBody = pair.upperBody;
    found |= 0x2;
  }
  return found;
}

bool ActiveKitPartTemplate::isFreeFalling(uint32_t soldierBits) {
  // Long airborne, but neither hanging under the parachute nor steering its fall.
  return (soldierBits & 0x4000) && !(soldierBits & (0x10 | 0x2000));
}

ActiveKitPartTemplate::Stance ActiveKitPartTemplate::stanceOf(uint32_t stateFlags, bool inAir) {
  if (inAir) return InAir;
  if (stateFlags & AsmIsLying) return Lying;
  if (stateFlags & AsmIsCrouching) return Crouching;
  return Default;
}

}  // namespace orka::ks
