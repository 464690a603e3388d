// Supply depot templates, the family's property commands and its writer.
#include "game/templates/SupplyDepotTemplate.h"

#include "engine/world/ScriptText.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ScriptLines.h"
#include "game/templates/SupplyDepot.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::scriptNumber;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

SupplyDepotTemplate* depot(IObjectTemplate* t) { return static_cast<SupplyDepotTemplate*>(t); }

constexpr uint32_t c_family = CLSID_SupplyDepotTemplate;

TemplateFieldProperty<SupplyDepotTemplate, float> s_radius(gameTemplateCommandList(), "radius", c_family, "float",
                                                           &SupplyDepotTemplate::radius);
TemplateFieldProperty<SupplyDepotTemplate, int32_t> s_team(gameTemplateCommandList(), "team", c_family, "int",
                                                           &SupplyDepotTemplate::team);
TemplatePropertyCommand s_addAmmoType(gameTemplateCommandList(), "addAmmoType", c_family, "void",
                                      {"int", "int", "float", "float"}, 4, 4,
                                      [](ConsoleFunction& c, IObjectTemplate* t) {
                                        depot(t)->addAmmoType(c.argInt(0), c.argInt(1), c.argFloat(2), c.argFloat(3));
                                      });
TemplatePropertyCommand s_addVehicleType(gameTemplateCommandList(), "addVehicleType", c_family, "void",
                                         {"std::string", "int", "float", "float"}, 4, 4,
                                         [](ConsoleFunction& c, IObjectTemplate* t) {
                                           depot(t)->addVehicleType(c.argText(0), c.argInt(1), c.argFloat(2),
                                                                    c.argFloat(3));
                                         });
TemplatePropertyCommand s_setHealth(gameTemplateCommandList(), "setHealth", c_family, "void",
                                    {"int", "float", "float"}, 3, 3, [](ConsoleFunction& c, IObjectTemplate* t) {
                                      depot(t)->setHealth(c.argInt(0), c.argFloat(1), c.argFloat(2));
                                    });
TemplateFieldProperty<SupplyDepotTemplate, bool> s_workOnVehicles(gameTemplateCommandList(), "workOnVehicles",
                                                                  c_family, "bool",
                                                                  &SupplyDepotTemplate::workOnVehicles);
TemplateFieldProperty<SupplyDepotTemplate, bool> s_workOnSoldiers(gameTemplateCommandList(), "workOnSoldiers",
                                                                  c_family, "bool",
                                                                  &SupplyDepotTemplate::workOnSoldiers);

// Stocks are read back as ints: a float's text ("1e+06") would not parse as one.
std::string stockText(float stock) { return std::to_string(static_cast<int32_t>(stock)); }

}  // namespace

IObjectTemplate* SupplyDepotTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SupplyDepotTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

tes2::world::IObject* SupplyDepotTemplate::createObject() { return new SupplyDepot(this); }

bool SupplyDepotTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  lines.numberUnless("radius", radius, 2.0f);
  if (team != 0) lines.integer("team", team);
  if (!workOnSoldiers) lines.line("workOnSoldiers", "0");
  lines.flag("workOnVehicles", workOnVehicles);
  for (const AmmoEntry& entry : ammo)
    lines.line("addAmmoType", std::to_string(entry.type) + ' ' + stockText(entry.maxStock) + ' ' +
                                  scriptNumber(entry.rate) + ' ' + scriptNumber(entry.regeneration));
  for (const VehicleEntry& entry : vehicles)
    lines.line("addVehicleType", entry.templateName + ' ' + stockText(entry.maxStock) + ' ' +
                                     scriptNumber(entry.repairPoints) + ' ' + scriptNumber(entry.regeneration));
  lines.line("setHealth", stockText(healthPool) + ' ' + scriptNumber(healRate) + ' ' + scriptNumber(poolRegeneration));
  return writeAll(out, text);
}

}  // namespace orka::ks
