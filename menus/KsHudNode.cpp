// The in-game map node's textures. Drawing, blinks and spawn picking come
// with the map itself; until then the node paints nothing.
#include "menus/KsHudNode.h"

#include "glyx/System.h"

namespace orka::ks {

KsHudNode::KsHudNode(glyx::System& system, menus::KsMenu& menu) : m_menu(&menu), m_system(&system) {}

KsHudNode::~KsHudNode() = default;

glyx::PictureHandle KsHudNode::load(glyx::System& system, const std::string& name) {
  return name.empty() ? nullptr : system.loadPicture(name.c_str());
}

void KsHudNode::setMapPicture(glyx::System& system, const std::string& picture) {
  m_mapPicture = load(system, picture);
}

void KsHudNode::setTeam1FlagIcon(glyx::System& system, const std::string& name) { m_teamFlag[0] = load(system, name); }

void KsHudNode::setTeam2FlagIcon(glyx::System& system, const std::string& name) { m_teamFlag[1] = load(system, name); }

void KsHudNode::setTeam1ControlPointIcons(glyx::System& system, const std::string& name, const std::string& flagName) {
  m_teamControlPoint[0] = load(system, name);
  m_teamBase[0] = load(system, "Baseflag_" + flagName);
}

void KsHudNode::setTeam2ControlPointIcons(glyx::System& system, const std::string& name, const std::string& flagName) {
  m_teamControlPoint[1] = load(system, name);
  m_teamBase[1] = load(system, "baseflag_" + flagName);
}

void KsHudNode::setTeam1SoldierIcon(glyx::System& system, const std::string& name) {
  if (!name.empty()) m_teamSoldier[0] = load(system, name);
}

void KsHudNode::setTeam2SoldierIcon(glyx::System& system, const std::string& name) {
  if (!name.empty()) m_teamSoldier[1] = load(system, name);
}

void KsHudNode::setNorthUp(bool on) { m_northUp = on; }

void KsHudNode::paint(glyx::System&, glyx::NodeState&, glyx::Area&, const glyx::Area*, glyx::PaintState&) {}

bool KsHudNode::onButtonPress(glyx::System&, glyx::Area&, glyx::NodeState&, int, int, int) { return false; }

bool KsHudNode::isBuddy(int32_t playerId) {
  for (int32_t buddy : m_buddies)
    if (buddy == playerId) return true;
  return false;
}

void KsHudNode::removeBuddy(int32_t playerId) { std::erase(m_buddies, playerId); }

}  // namespace orka::ks
