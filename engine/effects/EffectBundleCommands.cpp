// The effect bundle template's commands. The mask commands take the mask first
// and an optional entry index; without it they address the current child.
#include "engine/effects/EffectBundle.h"
#include "engine/effects/EffectProperty.h"

namespace orka::tes2::effects {

namespace {

using world::IObjectTemplate;
using world::TemplateProperty;

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

EffectBundle* bundle(IObjectTemplate* t) { return static_cast<EffectBundle*>(t); }

EffectBundleMasks* masksAt(ConsoleFunction& c, IObjectTemplate* t, int position) {
  return bundle(t)->masks(c.argumentCount() > position ? c.argInt(position) : world::g_activeChildIndex);
}

#define MASK_COMMANDS(setName, getName, field)                                                                 \
  TemplateProperty s_EffectBundle_##setName(effectCommandList(), #setName, CLSID_EffectBundleTemplate, "void", \
                                            {"int", "int"}, 1, 2, [](ConsoleFunction& c, IObjectTemplate* t) { \
                                              if (EffectBundleMasks* m = masksAt(c, t, 1))                     \
                                                m->field = static_cast<uint32_t>(c.argInt(0));                 \
                                            });                                                                \
  TemplateProperty s_EffectBundle_##getName(effectCommandList(), #getName, CLSID_EffectBundleTemplate, "int",  \
                                            {"int"}, 0, 1, [](ConsoleFunction& c, IObjectTemplate* t) {        \
                                              EffectBundleMasks* m = masksAt(c, t, 0);                         \
                                              c.setResultInt(m ? static_cast<int32_t>(m->field) : 0);          \
                                            });

MASK_COMMANDS(setStartOnEffects, getStartOnEffects, startOnEffects)
MASK_COMMANDS(setStopOnEffects, getStopOnEffects, stopOnEffects)

EFFECT_DISTRIBUTION(EffectBundle, CLSID_EffectBundleTemplate, timeToLive, timeToLive)
EFFECT_FLOAT(EffectBundle, CLSID_EffectBundleTemplate, minDistanceUnderWaterSurface, minDistanceUnderWaterSurface)
EFFECT_FLOAT(EffectBundle, CLSID_EffectBundleTemplate, maxDistanceUnderWaterSurface, maxDistanceUnderWaterSurface)

TemplateProperty s_EffectBundle_addWorkOnMaterial(effectCommandList(), "addWorkOnMaterial",
                                                  CLSID_EffectBundleTemplate, "void", {"int"}, 1, 1,
                                                  [](ConsoleFunction& c, IObjectTemplate* t) {
                                                    bundle(t)->workOnMaterials.push_back(c.argInt(0));
                                                  });

}  // namespace

}  // namespace orka::tes2::effects
