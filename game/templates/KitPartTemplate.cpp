// Kit part templates and the kit part family's property commands, which
// reach active kit parts too.
#include "game/templates/KitPartTemplate.h"

#include "engine/geom/BoneNames.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

KitPartTemplate* part(IObjectTemplate* t) { return static_cast<KitPartTemplate*>(t); }

TemplatePropertyCommand s_boneName(
    gameTemplateCommandList(), "boneName", CLSID_KitPartTemplate, "std::string",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultText(part(t)->getBoneName()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { part(t)->setBoneName(c.argText(0)); });
TemplatePropertyCommand s_copyLinksCount(
    gameTemplateCommandList(), "copyLinksCount", CLSID_KitPartTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(part(t)->getCopyLinksCount()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { part(t)->setCopyLinksCount(c.argInt(0)); });
TemplatePropertyCommand s_setTeamGeometry(gameTemplateCommandList(), "setTeamGeometry", CLSID_KitPartTemplate,
                                          "void", {"int", "std::string"}, 2, 2,
                                          [](ConsoleFunction& c, IObjectTemplate* t) {
                                            part(t)->setTeamGeometry(c.argInt(0), c.argText(1));
                                          });

}  // namespace

IObjectTemplate* KitPartTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_KitPartTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

void KitPartTemplate::setBoneName(const std::string& name) {
  m_boneId = tes2::geom::BoneNames::instance().findOrAdd(name);
}

const std::string& KitPartTemplate::getBoneName() const {
  return tes2::geom::BoneNames::instance().getName(static_cast<int16_t>(m_boneId));
}

const std::string* KitPartTemplate::geometryForTeam(int32_t team) const {
  auto found = m_teamGeometries.find(team);
  if (found == m_teamGeometries.end()) found = m_teamGeometries.find(0);
  return found == m_teamGeometries.end() ? nullptr : &found->second;
}

}  // namespace orka::ks
