// Item templates: the item interface and the item family's property commands.
#include "game/templates/ItemTemplate.h"

#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

using tes2::ConsoleFunction;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;
using tes2::world::TemplatePropertyCommand;

namespace {

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

// Items, kits and flags all answer the family through this class.
ItemTemplate* item(IObjectTemplate* t) { return static_cast<ItemTemplate*>(t); }

TemplatePropertyCommand s_itemType(
    gameTemplateCommandList(), "itemType", CLSID_ItemTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(static_cast<IItemTemplate*>(item(t))->getItemType()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { static_cast<IItemTemplate*>(item(t))->setItemType(c.argInt(0)); });
TemplatePropertyCommand s_yawSpeed(
    gameTemplateCommandList(), "yawSpeed", CLSID_ItemTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(item(t)->yawSpeed); },
    [](ConsoleFunction& c, IObjectTemplate* t) { item(t)->yawSpeed = c.argFloat(0); });
TemplatePropertyCommand s_team(
    gameTemplateCommandList(), "team", CLSID_ItemTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(item(t)->getTeam()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { item(t)->setTeam(c.argInt(0)); });
TemplatePropertyCommand s_teamChange(
    gameTemplateCommandList(), "teamChange", CLSID_ItemTemplate, "bool",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultBool(item(t)->getTeamChange()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { item(t)->setTeamChange(c.argBool(0)); });

}  // namespace

tes2::IBase* ItemTemplate::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IItemTemplate) return static_cast<IItemTemplate*>(this);
  return BundleTemplate::queryInterface(iid);
}

IObjectTemplate* ItemTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ItemTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

}  // namespace orka::ks
