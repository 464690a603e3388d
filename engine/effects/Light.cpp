#include "engine/effects/Light.h"

#include "engine/effects/EffectProperty.h"

namespace orka::tes2::effects {

world::IObjectTemplate* Light::queryTemplateInterface(uint32_t family) {
  return family == CLSID_LightTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

// The colour is written even at its default.
bool Light::writeScript(io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  return writeAll(out, "ObjectTemplate.setAmbient " + numberText(ambient.x) + "/" + numberText(ambient.y) + "/" +
                           numberText(ambient.z) + "\n");
}

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

world::TemplateProperty s_Light_setAmbient(effectCommandList(), "setAmbient", CLSID_LightTemplate, "void",
                                           {"Math::Vec3"}, 1, 1,
                                           [](ConsoleFunction& c, world::IObjectTemplate* t) {
                                             static_cast<Light*>(t)->ambient = c.argVec3(0);
                                           });

}  // namespace

}  // namespace orka::tes2::effects
