// The menu host's map grid, full-screen map switch and aiming aids.
#include <cmath>
#include <cstdint>

#include "engine/core/Mat4.h"
#include "game/module/ChatHudAppearance.h"
#include "menus/DirectionBarPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/SubmarinePage.h"

namespace orka::menus {

namespace {

struct WorldArea {
  float extentX = 4096.0f, extentZ = 4096.0f;
  bool combatArea = false;
  float x0 = 0.0f, z0 = 0.0f, width = 0.0f, depth = 0.0f;
  // The application's integer world size.
  float worldSize() const { return std::trunc(extentX); }
};

WorldArea worldArea(IMenuGame* game) {
  WorldArea area;
  if (!game) return area;
  game->getWorldExtent(area.extentX, area.extentZ);
  area.combatArea = game->getActiveCombatArea(area.x0, area.z0, area.width, area.depth);
  // An area without extent would divide by zero: the whole map stands for it.
  if (!(area.width > 0.0f) || !(area.depth > 0.0f)) area.combatArea = false;
  return area;
}

}  // namespace

MapGridReference KsMenu::getMapGridReference(float x, float /*y*/, float z) {
  const WorldArea area = worldArea(m_links.game);
  if (area.combatArea) {
    const float size = area.worldSize();
    x = (x - area.x0) * size / area.width;
    z = (z - area.z0) * size / area.depth;
  }
  return mapGridReference(x, z, area.extentX, area.extentZ);
}

void KsMenu::toggleFullscreenMap() {
  IVehiclePage* vehicle = m_inGame ? m_inGame->getVehiclePage() : nullptr;
  ks::SubmarinePage* submarine = vehicle ? vehicle->getSubmarinePage() : nullptr;
  // Below periscope depth the map is the only view there is.
  if (submarine && submarine->isShowDepthHud())
    fullscreenMap = true;
  else
    fullscreenMap = !fullscreenMap;
}

float KsMenu::setHitFromDirection(int32_t direction, float alpha) {
  hitFromDir = direction & 0xFF;
  hitFromDirAlpha = alpha;
  return alpha;
}

void KsMenu::markDirectionBar() {
  IVehiclePage* vehicle = m_inGame ? m_inGame->getVehiclePage() : nullptr;
  if (ks::DirectionBarPage* bar = vehicle ? vehicle->getDirectionBarPage() : nullptr) bar->markLastShot();
}

void KsMenu::setCameraBlink(float a, float b) {
  if (hudAppearance) {
    hudAppearance->cameraBlink[0] = a;
    hudAppearance->cameraBlink[1] = b;
  } else if (auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get())) {
    node->setCameraBlink(a, b);
  }
}

void KsMenu::setPlayerBlink(float a, float b) {
  if (hudAppearance) {
    hudAppearance->playerBlink[0] = a;
    hudAppearance->playerBlink[1] = b;
  } else if (auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get())) {
    node->setPlayerBlink(a, b);
  }
}

void KsMenu::setSonarRotationSpeed(float speed) {
  if (hudAppearance)
    hudAppearance->setSonarRotationSpeed(speed);
  else if (auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get()))
    node->setSonarRotationSpeed(speed);
}

KsMenu::MinimapPlacement KsMenu::placeMinimap(const tes2::Vec3& position, const tes2::Vec3& viewDirection) {
  const WorldArea area = worldArea(m_links.game);
  MinimapPlacement placement;
  if (area.combatArea) {
    placement.u = (position.x - area.x0) / area.width;
    placement.v = -(position.z - area.z0) / area.depth;
  } else {
    // A level that sets no positive size would leave the player nowhere.
    const float size = area.worldSize() > 0.0f ? area.worldSize() : 1.0f;
    placement.u = position.x / size;
    placement.v = -position.z / size;
  }
  placement.heading = std::atan2(viewDirection.x, viewDirection.z);
  if (auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get()))
    node->setViewPosition(placement.u, placement.v, placement.heading);
  return placement;
}

float KsMenu::setTurretIconRotation(const tes2::Mat4& transform, const tes2::Vec3& viewDirection) {
  iconLookRotation = std::atan2(tes2::dot(transform.row(0), viewDirection), tes2::dot(transform.row(2), viewDirection));
  return iconLookRotation;
}

}  // namespace orka::menus
