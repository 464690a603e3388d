// The menu host's artillery camera controls (the keys cycle the team's placed
// cameras and switch the view; placing one calls for artillery) and the
// artillery direction bar. The HUD node keeps the chosen camera.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "menus/ArtilleryAim.h"
#include "menus/DirectionBarPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsHudWorld.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"

namespace orka::menus {

namespace {

constexpr int32_t c_artillerySupport = 59;
constexpr float c_pi = 3.1415927f;
constexpr float c_degreesPerRadian = 180.0f / c_pi;
constexpr float c_barRange = 256.0f;

// The HUD node with its world and the local player's team; null when either is missing.
ks::KsHudNode* artilleryNode(IKsHudNode* hud, int32_t& team) {
  auto* node = dynamic_cast<ks::KsHudNode*>(hud);
  if (!node || !node->getWorld() || !node->getWorld()->findPlayerTeam(node->getLocalPlayerId(), team)) return nullptr;
  return node;
}

// acos(cosine) - pi/2, folded past a right angle when behind.
float foldedAngle(float cosine, bool behind) {
  float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) - c_pi / 2;
  if (behind) {
    const float sign = angle > 0 ? 1.0f : angle < 0 ? -1.0f : 0.0f;
    angle = sign * c_pi - angle;
  }
  return angle;
}

// On the ground plane and of unit length; a vector of nearly unit length is
// kept as it is and a vanishing one becomes zero.
tes2::Vec3 flatUnit(tes2::Vec3 v) {
  constexpr float epsilon = 1.0f / 8388608.0f;
  v.y = 0;
  const float squared = tes2::dot(v, v);
  if (std::fabs(squared - 1.0f) < epsilon) return v;
  if (squared < epsilon) return {};
  const float length = std::sqrt(squared);
  return {v.x / length, 0, v.z / length};
}

// A value on a bar of 256 units for the range; 0 for a template without a range.
float onBar(float value, float range) { return range == 0 ? 0.0f : value * c_barRange / range; }

}  // namespace

bool KsMenu::isArtilleryMode() {
  int32_t team = 0;
  ks::KsHudNode* node = artilleryNode(m_hudNode.get(), team);
  if (!node || !node->getWorld()->controlsArtillery(node->getLocalPlayerId())) return false;
  for (const ks::HudCamera& camera : node->getWorld()->readArtilleryCameras())
    if (camera.ownerTeam == team) return true;
  return false;
}

void KsMenu::nextArtilleryCamera() { stepArtilleryCamera(true); }

void KsMenu::previousArtilleryCamera() { stepArtilleryCamera(false); }

// Nothing chosen: the first (forward) or last camera of the list when it is of the
// local team. Else the camera after or before the chosen one of the local team,
// round the list and whatever its own team; one camera alone is left as it is.
void KsMenu::stepArtilleryCamera(bool forward) {
  cameraFade = 1;
  int32_t team = 0;
  ks::KsHudNode* node = artilleryNode(m_hudNode.get(), team);
  if (!node) return;
  const std::vector<ks::HudCamera> cameras = node->getWorld()->readArtilleryCameras();
  const size_t count = cameras.size();
  const int32_t chosen = node->getChosenArtilleryCameraId();
  if (chosen == 0 && count > 0) {
    const ks::HudCamera& end = forward ? cameras.front() : cameras.back();
    if (end.team == team) {
      node->setChosenArtilleryCamera(end.id);
      node->showArtilleryCamera(false);
      return;
    }
  }
  if (count == 1) return;
  for (size_t k = 0; k < count; ++k) {
    const size_t i = forward ? k : count - 1 - k;
    if (cameras[i].team != team || cameras[i].id != chosen) continue;
    node->setChosenArtilleryCamera(cameras[forward ? (i + 1) % count : (i + count - 1) % count].id);
    node->showArtilleryCamera(false);
    return;
  }
}

bool KsMenu::toggleArtilleryView() {
  auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get());
  if (!node || !node->showArtilleryCamera(true)) return false;
  cameraFade = 1;
  return true;
}

void KsMenu::clearArtilleryView() {
  if (auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get())) node->setArtilleryViewOn(false);
}

void KsMenu::callForArtillery() {
  if (!m_links.game || !m_links.game->hasLocalPlayer()) return;
  addChatMessage(lookupText("PLAYER_CALLED_FOR_ARTILLERY"), m_links.game->getLocalPlayerTeam());
  if (IRadioPage* radio = m_inGame ? m_inGame->getRadioPage() : nullptr) radio->sendRadioMessageId(c_artillerySupport);
}

void KsMenu::updateArtilleryDirectionBar(const ks::ArtilleryAim& aim, ks::DirectionBarPage& page) {
  if (!aim.hasWeapon) {
    page.hide();
    return;
  }
  page.show();
  const tes2::Vec3 weaponRight = aim.weapon.row(0), weaponUp = aim.weapon.row(1), weaponForward = aim.weapon.row(2);
  const tes2::Vec3 rootUp = aim.root.row(1);
  float elevation = foldedAngle(tes2::dot(rootUp, weaponUp), tes2::dot(rootUp, weaponForward) < 0);
  // The vehicle root and the weapon both seen from the controlled object (a
  // turret or a gun position): the traverse is the gun's turn against the
  // vehicle, whichever way the vehicle faces in the world.
  tes2::Mat4 inverse, rootInControlled;
  inverse.setInverseOrthonormal(aim.controlled);
  rootInControlled.multiply(aim.root, inverse);
  const tes2::Vec3 forwardInControlled = inverse.rotateVector(weaponForward);
  float traverse = foldedAngle(tes2::dot(rootInControlled.row(0), forwardInControlled),
                               tes2::dot(rootInControlled.row(2), forwardInControlled) < 0);
  elevation *= c_degreesPerRadian;
  traverse *= c_degreesPerRadian;
  if (aim.traverseOffset > 0) traverse += traverse > 0 ? -aim.traverseOffset : aim.traverseOffset;

  const float elevationRange = aim.elevationMax - aim.elevationMin;
  page.setBar(onBar(traverse + aim.traverseLimit, 2 * aim.traverseLimit), onBar(elevation - aim.elevationMin, elevationRange),
              onBar(aim.referenceElevation, elevationRange));

  auto* node = dynamic_cast<ks::KsHudNode*>(m_hudNode.get());
  const std::optional<ks::HudCamera> camera = node ? node->getChosenArtilleryCamera() : std::nullopt;
  if (!camera) return;
  const tes2::Vec3 cameraAt{camera->position.x, camera->position.y, camera->position.z};
  const tes2::Vec3 weaponAt = aim.weapon.row(3);
  const float positionAngle = -headingAngle(cameraAt, aim.controlled.row(3));
  const tes2::Vec3 direction = flatUnit({cameraAt.x - weaponAt.x, cameraAt.y - weaponAt.y, cameraAt.z - weaponAt.z});
  float dofAngle = std::acos(std::clamp(tes2::dot(direction, flatUnit(weaponForward)), -1.0f, 1.0f));
  if (tes2::dot(direction, flatUnit(weaponRight)) <= 0) dofAngle = -dofAngle;
  page.setAngles(dofAngle, positionAngle);
}

}  // namespace orka::menus
