// Kit templates and the kit family's property commands.
#include "game/templates/KitTemplate.h"

#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

KitTemplate* kit(IObjectTemplate* t) { return static_cast<KitTemplate*>(t); }

#define KIT_FIELD(command, typeName, field)                                                         \
  TemplateFieldProperty<KitTemplate, decltype(KitTemplate::field)> s_##command(                     \
      gameTemplateCommandList(), #command, CLSID_KitTemplate, typeName, &KitTemplate::field);

// A method taking an index and a text.
#define KIT_INDEXED_TEXT(command, setter)                                                            \
  TemplatePropertyCommand s_##command(gameTemplateCommandList(), #command, CLSID_KitTemplate, "void", \
                                      {"int", "std::string"}, 2, 2,                                   \
                                      [](ConsoleFunction& c, IObjectTemplate* t) {                    \
                                        kit(t)->setter(c.argInt(0), c.argText(1));                    \
                                      });

// The spelling scripts use.
KIT_FIELD(timeToLiveAftherDeath, "float", timeToLiveAfterDeath)
KIT_FIELD(type, "ks::KitType", kitType)
KIT_FIELD(kitTeam, "int", kitTeam)
KIT_FIELD(healthBarIcon, "std::string", healthBarIcon)
KIT_FIELD(healthBarFullIcon, "std::string", healthBarFullIcon)
TemplatePropertyCommand s_addWeaponIcon(gameTemplateCommandList(), "addWeaponIcon", CLSID_KitTemplate, "void",
                                        {"std::string"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                          kit(t)->weaponIcons.push_back(c.argText(0));
                                        });
KIT_INDEXED_TEXT(setKitIcon, setKitIcon)
KIT_INDEXED_TEXT(setKitName, setKitName)
KIT_INDEXED_TEXT(setKitActiveName, setKitActiveName)

#undef KIT_FIELD
#undef KIT_INDEXED_TEXT

}  // namespace

IObjectTemplate* KitTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_KitTemplate ? this : ItemTemplate::queryTemplateInterface(family);
}

std::string KitTemplate::textAt(const std::map<int32_t, std::string>& texts, int32_t index) {
  auto found = texts.find(index);
  return found == texts.end() ? std::string() : found->second;
}

}  // namespace orka::ks
