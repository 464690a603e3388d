// The HUD node's share of the artillery camera controls: which camera of the
// game's list is in use and whether its view is on.
#include <string>
#include <vector>

#include "menus/KsHudNode.h"
#include "menus/KsHudWorld.h"
#include "menus/KsMenu.h"

namespace orka::ks {

bool KsHudNode::showArtilleryCamera(bool toggle) {
  int32_t team = 0;
  if (!m_world || !m_world->findPlayerTeam(m_localPlayerId, team)) return false;
  const std::vector<HudCamera> cameras = m_world->readArtilleryCameras();
  if (cameras.empty()) return false;

  const HudCamera* camera = nullptr;
  if (m_chosenArtilleryCamera == 0) {
    // The last camera of the own team wins.
    for (const HudCamera& each : cameras) {
      if (each.team != team) continue;
      camera = &each;
      m_chosenArtilleryCamera = each.id;
    }
  } else {
    for (const HudCamera& each : cameras) {
      if (each.id == m_chosenArtilleryCamera) {
        camera = &each;
        break;
      }
    }
  }

  if ((m_artilleryViewOn && toggle) || !camera || camera->timeLeft < 0) {
    if (m_world->hasCurrentWeapon(m_localPlayerId)) m_world->setArtilleryCameraChoice(-1);
    m_chosenArtilleryCamera = 0;
    m_artilleryViewOn = false;
    return false;
  }
  if (camera->ownerTeam != team) return false;

  std::u16string line = m_world->lookupText("SCOUT");
  line += u" ";
  line += menus::KsMenu::toWideString(camera->ownerName);
  line += u": ";
  line += menus::KsMenu::toWideString(std::to_string(static_cast<int32_t>(camera->timeLeft)));
  m_world->addPlayerMessage(line, camera->ownerId, camera->ownerTeam);
  if (m_world->hasCurrentWeapon(m_localPlayerId)) m_world->setArtilleryCameraChoice(camera->id);
  m_artilleryViewOn = true;
  return true;
}

std::optional<HudCamera> KsHudNode::getChosenArtilleryCamera() {
  if (!m_world) return std::nullopt;
  for (const HudCamera& camera : m_world->readArtilleryCameras())
    if (camera.id == m_chosenArtilleryCamera) return camera;
  return std::nullopt;
}

}  // namespace orka::ks
