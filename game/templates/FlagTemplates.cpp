// Flag and flag base templates and their families' property commands.
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/FlagBaseTemplate.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

TemplateFieldProperty<FlagTemplate, float> s_flagRadius(gameTemplateCommandList(), "radius", CLSID_FlagTemplate,
                                                        "float", &FlagTemplate::radius);
TemplateFieldProperty<FlagTemplate, float> s_timeToReSpawn(gameTemplateCommandList(), "timeToReSpawn",
                                                           CLSID_FlagTemplate, "float", &FlagTemplate::timeToReSpawn);

TemplateFieldProperty<FlagBaseTemplate, std::string> s_flagTemplate(gameTemplateCommandList(), "flagTemplate",
                                                                    CLSID_FlagBaseTemplate, "std::string",
                                                                    &FlagBaseTemplate::flagTemplate);
TemplateFieldProperty<FlagBaseTemplate, float> s_baseRadius(gameTemplateCommandList(), "radius",
                                                            CLSID_FlagBaseTemplate, "float", &FlagBaseTemplate::radius);
TemplateFieldProperty<FlagBaseTemplate, int32_t> s_baseTeam(gameTemplateCommandList(), "team", CLSID_FlagBaseTemplate,
                                                            "int", &FlagBaseTemplate::team);
TemplatePropertyCommand s_setFlagLocation(gameTemplateCommandList(), "setFlagLocation", CLSID_FlagBaseTemplate, "void",
                                          {"Vec3", "Vec3"}, 2, 2, [](ConsoleFunction& c, IObjectTemplate* t) {
                                            static_cast<FlagBaseTemplate*>(t)->setFlagLocation(c.argVec3(0),
                                                                                               c.argVec3(1));
                                          });

}  // namespace

IObjectTemplate* FlagTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_FlagTemplate ? this : ItemTemplate::queryTemplateInterface(family);
}

IObjectTemplate* FlagBaseTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_FlagBaseTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

}  // namespace orka::ks
