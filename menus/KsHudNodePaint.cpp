// The map's paint: the map picture, the icon passes, the proximity tips and
// the HUD icons they switch, and the click that picks a spawn group.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "glyx/LayoutNodes.h"
#include "glyx/Paint.h"
#include "glyx/System.h"
#include "menus/KsHudNode.h"
#include "game/module/ChatHudAppearance.h"
#include "menus/KsHudWorld.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"

namespace orka::ks {

namespace {

constexpr float c_pi = std::numbers::pi_v<float>;
constexpr float c_twoPi = 2.0f * c_pi;

constexpr HudColor c_white{1, 1, 1, 1};
constexpr HudColor c_grey{0.75f, 0.75f, 0.75f, 1};
constexpr HudColor c_yellow{1, 1, 0, 1};
constexpr HudColor c_emptyVehicle{0.5742f, 0.5742f, 0.5742f, 1};
constexpr HudColor c_team1{0.99609f, 0.31641f, 0.31641f, 1};
constexpr HudColor c_team2{0.29688f, 0.49609f, 0.99609f, 1};
constexpr HudColor c_buddy{0, 1, 0, 1};
constexpr HudColor c_localTeam1{0.83594f, 0.17578f, 0.17578f, 1};
constexpr HudColor c_localTeam2{0.32813f, 0.55860f, 0.91406f, 1};

constexpr float c_callTimeout = 25.0f;
constexpr float c_vehicleTipReach = 5.0f;
constexpr float c_engineerMineReach = 15.0f;
constexpr float c_vehicleMineReach = 30.0f;
constexpr int32_t c_kitMedic = 3, c_kitEngineer = 4;
constexpr int32_t c_modeCaptureTheFlag = 1, c_modeObjectives = 5;
constexpr int32_t c_desertionSound = 4;
constexpr int32_t c_ticketBlinkLimit = 11;
constexpr float c_areaBlinkLimit = 99;
// Squared distance in map widths within which a click picks a spawn group.
constexpr float c_pickReach = 0.0225f;

// Into [-0.5, 0.5).
float wrapUnit(float value) { return value - std::floor(value + 0.5f); }
// Into [0, 1).
float wrapPositive(float value) { return value - std::floor(value); }

float distance(const HudPosition& a, const HudPosition& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

HudColor withAlpha(HudColor color, float alpha) {
  color.alpha = alpha;
  return color;
}

HudColor teamColor(int32_t team) { return team == 2 ? c_team2 : c_team1; }

float facing(float rotation, float forwardX, float forwardZ) { return rotation - std::atan2(forwardX, forwardZ); }

// The map transform's values, in mapTransform's order.
struct Transform {
  float x, y, w, h, scale, cu, cv, cosA, sinA;

  void toScreen(float du, float dv, float& sx, float& sy) const {
    sx = x + w / 2 + scale * (du * w * cosA + dv * h * sinA);
    sy = y + h / 2 + scale * (dv * h * cosA - du * w * sinA);
  }
  void toMap(float sx, float sy, float& du, float& dv) const {
    const float px = (sx - x - w / 2) / (scale * w), py = (sy - y - h / 2) / (scale * h);
    du = px * cosA - py * sinA * (h / w);
    dv = py * cosA + px * sinA * (w / h);
  }
};

Transform transformOf(const float values[9]) {
  return {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8]};
}

std::array<std::vector<HudIcon>, KsHudNode::c_batchCount>& batches() {
  static std::array<std::vector<HudIcon>, KsHudNode::c_batchCount> shared;
  return shared;
}

// A square of size pixels centred on (sx, sy), turned by rotation.
void drawSquare(glyx::System& system, glyx::PaintState& paint, const glyx::Area* clip, glyx::PictureHandle texture,
                float sx, float sy, float size, const HudColor& color, float rotation, float z) {
  const float half = size / 2;
  const float rgba[4] = {color.red, color.green, color.blue, color.alpha};
  glyx::QuadRecord record;
  record.clip = clip;
  const float xs[4] = {sx - half, sx + half, sx + half, sx - half};
  const float ys[4] = {sy - half, sy - half, sy + half, sy + half};
  for (int i = 0; i < 4; ++i) {
    glyx::Corner& c = record.corners[i];
    c.x = xs[i], c.y = ys[i], c.z = z;
    c.red = rgba[0], c.green = rgba[1], c.blue = rgba[2], c.alpha = rgba[3];
  }
  if (rotation != 0) glyx::rotateQuad(record, sx, sy, rotation);
  glyx::passPicture(&paint, system, texture, record);
}

}  // namespace

const std::vector<HudIcon>& KsHudNode::getBatch(int index) { return batches().at(static_cast<size_t>(index)); }

void KsHudNode::mapTransform(const glyx::Area& area, float out[9]) const {
  const float b = m_mapBlend;
  float cu = b * 0.5f + (1 - b) * m_viewU;
  float cv = b * 0.5f + (1 - b) * m_viewV;
  if (!m_mapMode) {
    cu = std::clamp(cu, m_minimapRange.uMin, m_minimapRange.uMax);
    cv = std::clamp(cv, m_minimapRange.vMin, m_minimapRange.vMax);
  }
  const float angle = std::clamp(m_rotation, -1000.0f, 1000.0f);
  out[0] = area.x;
  out[1] = area.y;
  out[2] = area.width;
  out[3] = area.height;
  out[4] = std::pow(2.3f, (1 - b) * m_zoom);
  out[5] = cu;
  out[6] = cv;
  out[7] = std::cos(angle);
  out[8] = std::sin(angle);
}

void KsHudNode::readAppearance() {
  if (!m_appearance) return;
  setPlayerBlink(m_appearance->playerBlink[0], m_appearance->playerBlink[1]);
  setCameraBlink(m_appearance->cameraBlink[0], m_appearance->cameraBlink[1]);
  setSonarRotationSpeed(m_appearance->sonarRotationSpeed);
}

void KsHudNode::proximityTip(bool near, bool& shown, int32_t index, const char* textKey, float time) {
  if (!m_world->toolTipsOn()) return;
  if (near) {
    if (shown) return;
    if (index == c_tipVehicle) m_world->storeVehicleKeyName();
    m_world->showToolTip(index, textKey, time);
    shown = true;
  } else {
    shown = false;
    m_world->hideToolTip(index);
  }
}

void KsHudNode::paint(glyx::System& system, glyx::NodeState&, glyx::Area& area, const glyx::Area* clip,
                      glyx::PaintState& paint) {
  if (!m_world || m_localPlayerId < 0) return;
  HudLocalPlayer local;
  HudScene scene;
  if (!m_world->readScene(m_localPlayerId, local, scene)) return;
  menus::ITicketPage* ticket = m_world->ticketPage();
  menus::IMessagePage* message = m_world->messagePage();
  readAppearance();

  float values[9];
  mapTransform(area, values);
  const Transform t = transformOf(values);
  const float z = area.z;
  const glyx::Area* iconClip = m_mapMode ? clip : &area;

  auto toMap = [&](const HudPosition& p, float& u, float& v) {
    float px = p.x, pz = p.z;
    if (scene.combatArea && scene.areaWidth > 0 && scene.areaDepth > 0) {
      px = (px - scene.areaX) * scene.worldSize / scene.areaWidth;
      pz = (pz - scene.areaZ) * scene.worldSize / scene.areaDepth;
    }
    u = px / scene.worldSize;
    v = -pz / scene.worldSize;
  };
  auto place = [&](int batch, const HudPosition& p, const HudColor& color, float size, glyx::PictureHandle texture,
                   float rotation, bool own) {
    float u, v;
    toMap(p, u, v);
    float du = wrapUnit(u - t.cu), dv = wrapUnit(v - t.cv);
    if (m_mapMode) {
      du = std::clamp(du, -0.49f, 0.49f);
      dv = std::clamp(dv, -0.49f, 0.49f);
    } else if (own) {
      du = std::clamp(du, -m_minimapRange.band, m_minimapRange.band);
      dv = std::clamp(dv, -m_minimapRange.band, m_minimapRange.band);
    }
    batches()[static_cast<size_t>(batch)].push_back({du, dv, color, size, texture, rotation});
  };
  const bool settledSize = m_zoom == 1.5f || m_mapMode;
  const float sizeFactor = settledSize ? 1.0f : m_zoomTarget;

  // 1. The map picture, repeated around the centre.
  {
    const float alpha = m_mapOpacity * (m_mapMode ? 0.8f * m_alpha : 1.0f);
    static const int offsets[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (const auto& offset : offsets) {
      const float u0 = static_cast<float>(offset[0]) - t.cu, v0 = static_cast<float>(offset[1]) - 1 - t.cv;
      const float us[4] = {u0, u0 + 1, u0 + 1, u0};
      const float vs[4] = {v0, v0, v0 + 1, v0 + 1};
      glyx::QuadRecord record;
      // The copies around the centre one must not spill over the screen around the large map.
      record.clip = &area;
      for (int i = 0; i < 4; ++i) {
        glyx::Corner& c = record.corners[i];
        t.toScreen(us[i], vs[i], c.x, c.y);
        c.z = z;
        c.alpha = alpha;
      }
      glyx::passPicture(&paint, system, m_mapPicture, record);
    }
  }

  // 2.
  for (auto& batch : batches()) batch.clear();

  // 3. Players.
  const float iconAlpha = 0.9f * m_alpha * (m_spawnSelection ? 0.5f : 1.0f);
  bool medicDrawn = false, engineerDrawn = false;
  int32_t firstLivingTeam = 0;
  auto findPlayer = [&](int32_t id) -> const HudPlayer* {
    for (const HudPlayer& player : scene.players)
      if (player.id == id) return &player;
    return nullptr;
  };
  for (const HudPlayer& player : scene.players) {
    if (player.medicCall && player.medicCallAge > c_callTimeout) m_world->cancelCall(player.id, 1);
    if (player.engineerCall && player.engineerCallAge > c_callTimeout) m_world->cancelCall(player.id, 2);
    if (!player.alive) continue;
    if (firstLivingTeam == 0) firstLivingTeam = player.team;
    HudColor color = c_grey;
    glyx::PictureHandle texture = m_teamMate;
    float rotation = facing(m_rotation, player.forwardX, player.forwardZ);
    int batch = c_batchPlayers;
    const bool other = player.id != local.id;
    const bool medicKit = local.onFoot && scene.spawnKit == c_kitMedic;
    const bool engineerKit = local.onFoot && scene.spawnKit == c_kitEngineer;
    if (scene.gameMode == c_modeCaptureTheFlag && player.carriesFlag) {
      texture = m_teamFlag[player.team == 1 ? 1 : 0];
      color = c_white;
      rotation = 0;
    } else if (other && player.medicCall && medicKit) {
      texture = m_medic;
      color = c_white;
      rotation = 0;
      batch = c_batchMedics;
      medicDrawn = true;
    } else if (other && player.engineerCall && engineerKit) {
      texture = m_engineer;
      color = c_white;
      rotation = 0;
      batch = c_batchEngineers;
      engineerDrawn = true;
    } else if (player.team == local.team && player.onFoot) {
      color = isBuddy(player.id) ? c_buddy : teamColor(player.team);
      if (player.team == 1 || player.team == 2) {
        if (glyx::PictureHandle own = m_teamSoldier[static_cast<size_t>(player.team - 1)]) texture = own;
      }
      batch = other ? c_batchTeamMates : c_batchOwnIcon;
    } else if (!m_debugMap) {
      continue;
    }
    if (isPlayerBlinking(player.id) && m_blinkOn) color = c_yellow;
    place(batch, player.position, withAlpha(color, iconAlpha), 16, texture, rotation, !other);
  }
  if (ticket) {
    ticket->setMedicNeeded(medicDrawn);
    ticket->setEngineerNeeded(engineerDrawn);
  }

  // 4. Vehicles.
  // Without a controlled object the local position is no place: no distances are measured from it.
  const bool placed = local.hasControlledObject;
  bool vehicleNear = false;
  for (const HudVehicle& vehicle : scene.vehicles) {
    if (!vehicle.active) continue;
    const float away = distance(vehicle.position, local.position);
    if (placed && !vehicleNear && away <= c_vehicleTipReach &&
        m_world->hasEntryPoint(vehicle.objectId, local.team, c_vehicleTipReach))
      vehicleNear = true;
    if (placed && scene.vehicleRange > 0 && away > scene.vehicleRange) continue;
    HudColor color = c_emptyVehicle;
    int32_t blinkId = -1;
    bool localInside = false;
    const HudPlayer* occupant = nullptr;
    for (int32_t id : vehicle.occupants) {
      if (id == local.id) localInside = true;
      if (!occupant) occupant = findPlayer(id);
    }
    if (!occupant) {
      if (vehicle.team != 0 && vehicle.team != local.team && !m_debugMap) continue;
    } else {
      if (occupant->team != local.team && !m_debugMap) continue;
      color = isBuddy(occupant->id) ? c_buddy : teamColor(occupant->team);
      blinkId = occupant->id;
    }
    if (blinkId >= 0 && isPlayerBlinking(blinkId) && m_blinkOn) color = c_yellow;
    const float size = vehicle.iconSize * sizeFactor;
    place(localInside ? c_batchOwnIcon : c_batchVehicles, vehicle.position, withAlpha(color, 0.9f * m_alpha), size,
          load(system, vehicle.icon), facing(m_rotation, vehicle.forwardX, vehicle.forwardZ), localInside);
  }
  proximityTip(vehicleNear, m_vehicleTipShown, c_tipVehicle, "TOOLTIP_CLOSE_TO_VEHICLE", 10);

  // 5. Capture-the-flag flags.
  const int32_t otherTeam = local.team == 1 ? 2 : 1;
  bool flagNear = false;
  for (const HudFlag& flag : scene.flags) {
    if (local.alive && placed && flag.team == otherTeam && distance(flag.position, local.position) <= flag.radius) {
      flagNear = true;
      proximityTip(true, m_flagTipShown, c_tipFlag, "TOOLTIP_CLOSE_TO_FLAG", 10);
    }
    const float alpha = (m_spawnSelection ? 0.3f : 0.6f) * m_alpha;
    if (flag.team == 1 || flag.team == 2)
      place(c_batchFlags, flag.position, withAlpha(c_white, alpha), 16, m_teamFlag[static_cast<size_t>(flag.team - 1)], 0,
            false);
    else if (m_debugMap)
      place(c_batchFlags, flag.position, withAlpha(c_grey, alpha), 16, m_teamMate, m_rotation - flag.heading, false);
  }
  if (!flagNear) {
    if (ticket) {
      ticket->setFlagNear(false);
      ticket->setShowFlagIcon(ticket->isControlPointNear());
    }
    proximityTip(false, m_flagTipShown, c_tipFlag, "TOOLTIP_CLOSE_TO_FLAG", 10);
  }

  // 6. Control points.
  float heldArea[2] = {0, 0};
  bool controlPointNear = false;
  const float pointAlpha = (m_spawnSelection ? 0.5f : 1.0f) * m_alpha;
  for (const HudControlPoint& point : scene.controlPoints) {
    if (point.team == 1 || point.team == 2) {
      const auto team = static_cast<size_t>(point.team - 1);
      heldArea[team] += point.areaValue;
      if (point.base)
        place(c_batchControlPoints, point.position, withAlpha(c_white, pointAlpha), 32, m_teamBase[team], 0, false);
      else
        place(c_batchControlPoints, point.position, withAlpha(c_white, pointAlpha), 16, m_teamControlPoint[team], 0,
              false);
    } else {
      place(c_batchControlPoints, point.position, withAlpha(c_white, pointAlpha), 16, m_neutralControlPoint, 0, false);
    }
    if (local.alive && placed && point.team != local.team && !point.base &&
        distance(point.position, local.position) <= point.radius) {
      controlPointNear = true;
      if (ticket) {
        ticket->setControlPointNear(true);
        ticket->setShowFlagIcon(true);
      }
      proximityTip(true, m_controlPointTipShown, c_tipControlPoint, "TOOLTIP_CLOSE_TO_CONTROLPOINT", 15);
    }
  }

  // Own land mines near an engineer on foot or a vehicle.
  bool mineNear = false;
  if (local.alive && local.hasControlledObject && ((local.onFoot && local.kit == c_kitEngineer) || !local.onFoot)) {
    const float reach = local.onFoot ? c_engineerMineReach : c_vehicleMineReach;
    for (const HudMine& mine : scene.mines) {
      if (mine.landMine && mine.team == local.team && distance(mine.position, local.position) <= reach) {
        mineNear = true;
        break;
      }
    }
  }
  if (message) message->setShowMineIcon(mineNear);

  // 7. Objectives.
  if (!scene.preGame) {
    for (const HudObjective& objective : scene.objectives) {
      // A NaN passes the clamp: it counts as nothing done.
      const float fraction = objective.fraction >= 0.0f ? std::min(objective.fraction, 1.0f) : 0.0f;
      const auto index = static_cast<size_t>(std::lround((1 - fraction) * 8));
      place(c_batchObjectives, objective.position, withAlpha(objective.team == 1 ? c_team2 : c_team1, 1), 32,
            m_objective[index], 0, false);
    }
  }
  bool axisBlink, alliedBlink;
  if (scene.gameMode == c_modeObjectives) {
    axisBlink = scene.team1Tickets < c_ticketBlinkLimit;
    alliedBlink = scene.team2Tickets < c_ticketBlinkLimit;
  } else {
    axisBlink = heldArea[1] > c_areaBlinkLimit;
    alliedBlink = heldArea[0] > c_areaBlinkLimit;
  }
  if (!controlPointNear) {
    if (ticket) {
      ticket->setControlPointNear(false);
      ticket->setShowFlagIcon(ticket->isFlagNear());
      ticket->setShowNonTakeableFlagIcon(false);
    }
    proximityTip(false, m_controlPointTipShown, c_tipControlPoint, "TOOLTIP_CLOSE_TO_CONTROLPOINT", 15);
  }

  // Supply depots.
  bool repair = false, reload = false, heal = false;
  if (local.alive) {
    for (const HudSupplyDepot& depot : scene.depots) {
      repair = repair || depot.repair;
      reload = reload || depot.reload;
      heal = heal || depot.heal;
    }
  }
  if (ticket) {
    ticket->setShowRepairIcon(repair);
    ticket->setShowReloadIcon(reload);
    ticket->setShowHealIcon(heal);
  }
  proximityTip(repair, m_repairTipShown, c_tipRepair, "TOOLTIP_CLOSE_TO_REPAIR", 10);
  proximityTip(reload, m_reloadTipShown, c_tipReload, "TOOLTIP_CLOSE_TO_RELOAD", 10);
  proximityTip(heal, m_healTipShown, c_tipHeal, "TOOLTIP_CLOSE_TO_HEAL", 10);

  // Artillery calls of the own team.
  if (local.inArtillery) {
    if (!scene.cameras.empty()) {
      const HudCamera& first = scene.cameras.front();
      if (first.id != m_lastAnnouncedCamera && first.team == local.team) {
        std::u16string line = menus::KsMenu::toWideString(first.ownerName);
        line += u" ";
        line += m_world->lookupText("CALLED_FOR_ARTILLERY");
        line += u": ";
        line += menus::KsMenu::toWideString(std::to_string(first.remaining));
        line += u")";
        m_world->addChatMessage(line);
        m_lastAnnouncedCamera = first.id;
      }
    }
    bool chosenLeft = false, anyLeft = false;
    for (const HudCamera& camera : scene.cameras) {
      if (camera.team != local.team || camera.timeLeft <= 0) continue;
      anyLeft = true;
      if (camera.id == m_chosenArtilleryCamera) chosenLeft = true;
    }
    if ((m_chosenArtilleryCamera != 0 && !chosenLeft) || !anyLeft) m_world->clearArtilleryTarget();
    if (ticket) ticket->setCameraPlaced(anyLeft);
  } else if (ticket) {
    ticket->setCameraPlaced(false);
  }

  // Desertion.
  const bool deserting = local.desertionTime >= 1;
  if (!deserting) {
    if (m_desertionShown) m_world->clearCentreMessage();
    m_desertionShown = false;
  } else {
    if (!m_desertionShown) m_world->playMenuSound(c_desertionSound);
    m_desertionShown = true;
    m_world->setCentreMessage(m_world->lookupText("DESSERTION_MESSAGE"));
  }

  // 8. The local player's ring.
  if (placed) {
    HudColor color = local.team == 2 ? c_localTeam2 : c_localTeam1;
    color.alpha = (m_spawnSelection ? 0.5f : 1.0f) * m_alpha;
    float size = 32;
    if (isPlayerBlinking(local.id) && m_blinkOn) color = withAlpha(c_yellow, color.alpha);
    if (deserting && m_blinkOn) {
      size = 24;
      color.alpha = 0;
    }
    place(c_batchLocalRing, local.position, color, size, m_localRing, facing(m_rotation, local.forwardX, local.forwardZ),
          true);
  }

  // 9. Artillery camera views.
  if (local.inArtillery && !m_spawnSelection) {
    bool chosenVisible = true;
    if (m_cameraBlinkTimer <= m_cameraBlinkOnTime) chosenVisible = false;
    if (m_cameraBlinkTimer > m_cameraBlinkPeriod) m_cameraBlinkTimer = 0;
    for (const HudCamera& camera : scene.cameras) {
      if (camera.team != local.team || camera.timeLeft <= 0) continue;
      const bool chosen = camera.id == m_chosenArtilleryCamera;
      if (chosen && !chosenVisible) continue;
      place(c_batchCameras, camera.position, withAlpha(c_white, chosen ? 0.6f : m_alpha), 128,
            chosen ? m_chosenCameraView : m_cameraView, m_rotation - camera.heading - c_pi / 2, false);
    }
  }

  // 10. Sonar.
  if (local.inSubmarine) {
    m_sonarAngle -= m_sonarSpeed;
    if (std::fabs(m_sonarAngle) >= c_twoPi) m_sonarAngle = 0;
    float u, v, sx, sy;
    toMap(local.position, u, v);
    t.toScreen(wrapUnit(u - t.cu), wrapUnit(v - t.cv), sx, sy);
    drawSquare(system, paint, iconClip, m_sonar, sx, sy, 128 * sizeFactor, c_white, m_sonarAngle, z);
    const float sweep = std::fabs(m_sonarAngle);
    for (const HudSonarContact& contact : scene.sonarContacts) {
      float bearing = std::atan2(contact.position.x - local.position.x, contact.position.z - local.position.z);
      if (bearing < 0) bearing += c_twoPi;
      float cu, cv;
      toMap(contact.position, cu, cv);
      auto known = std::find_if(m_sonarContacts.begin(), m_sonarContacts.end(),
                                [&](const SonarContact& c) { return c.objectId == contact.objectId; });
      if (known != m_sonarContacts.end()) {
        known->u = cu;
        known->v = cv;
      } else if (std::fabs(bearing - sweep) <= m_sonarSpeed) {
        m_sonarContacts.push_back({contact.objectId, 1, cu, cv});
      }
    }
  }
  for (SonarContact& contact : m_sonarContacts) contact.intensity -= m_sonarFade;
  std::erase_if(m_sonarContacts, [&](const SonarContact& contact) {
    return contact.intensity <= 0 || !m_world->objectExists(contact.objectId);
  });
  for (const SonarContact& contact : m_sonarContacts) {
    const float du = wrapUnit(contact.u - t.cu), dv = wrapUnit(contact.v - t.cv);
    batches()[c_batchSonar].push_back({du, dv, withAlpha(c_grey, contact.intensity), 16, m_sonarContact, 0});
  }

  // 11. The batches, in order.
  for (const auto& batch : batches()) {
    for (const HudIcon& icon : batch) {
      float sx, sy;
      t.toScreen(icon.u, icon.v, sx, sy);
      drawSquare(system, paint, iconClip, icon.texture, sx, sy, icon.size, icon.color, icon.rotation, z);
    }
  }

  // 12. Spawn groups.
  bool teamHasGroup[2] = {false, false};
  for (const HudSpawnGroup& group : scene.spawnGroups)
    if (group.team == 1 || group.team == 2) teamHasGroup[group.team - 1] = true;
  m_drawnSpawnGroups.clear();
  if (m_spawnSelection) {
    for (const HudSpawnGroup& group : scene.spawnGroups) {
      if (group.team != local.team || !group.canSpawn) continue;
      float u, v, sx, sy;
      toMap(group.position, u, v);
      t.toScreen(wrapUnit(u - t.cu), wrapUnit(v - t.cv), sx, sy);
      m_drawnSpawnGroups.push_back({group.number, sx, sy});
      const HudColor color = withAlpha(c_white, m_alpha);
      drawSquare(system, paint, iconClip, m_spawnGroup, sx, sy, 16, color, 0, z);
      // The chosen group's circle rings its dot: at the dot's own size it hid under it.
      if (group.number == scene.selectedSpawnGroup)
        drawSquare(system, paint, iconClip, m_chosenSpawnGroupIcon, sx, sy, 30, color, 0, z);
    }
  }

  // 13. The minimap's frame.
  if (m_mapBlend < 0.1f) {
    static const float white[4] = {1, 1, 1, 1};
    glyx::passRectangle(&paint, system, m_mapFrame, clip, area.x, area.y, area.x + area.width, area.y + area.height, z,
                        white);
  }

  // The ticket blinks: while picking a spawn, a team without spawn groups blinks too.
  if (m_spawnSelection) {
    if (!teamHasGroup[0] && firstLivingTeam != 1) axisBlink = true;
    if (!teamHasGroup[1] && firstLivingTeam != 2) alliedBlink = true;
  }
  if (ticket) {
    ticket->setAxisTicketBlink(axisBlink);
    ticket->setAlliedTicketBlink(alliedBlink);
  }
}

bool KsHudNode::onButtonPress(glyx::System& system, glyx::Area& area, glyx::NodeState&, int button, int, int) {
  if (button != 1 || !m_spawnSelection || !m_world || m_world->isInputBusy()) return false;
  // The press arrives with the area of the link that leads here; the map lies in the node's own.
  const glyx::Area own = childArea(area);
  const glyx::Point at = system.getPointerPosition();
  if (!glyx::pointInArea(at.x, at.y, own)) return true;
  HudLocalPlayer local;
  HudScene scene;
  if (!m_world->readScene(m_localPlayerId, local, scene)) return true;
  float values[9];
  // Clicks take the map turned back.
  mapTransform(own, values);
  const Transform t = transformOf(values);
  float du, dv;
  t.toMap(at.x, at.y, du, dv);
  const float u = wrapPositive(t.cu + du), v = wrapPositive(t.cv + dv);
  float best = c_pickReach;
  bool picked = false;
  for (const HudSpawnGroup& group : scene.spawnGroups) {
    if (group.team != local.team || !group.canSpawn) continue;
    float gx = group.position.x, gz = group.position.z;
    if (scene.combatArea && scene.areaWidth > 0 && scene.areaDepth > 0) {
      gx = (gx - scene.areaX) * scene.worldSize / scene.areaWidth;
      gz = (gz - scene.areaZ) * scene.worldSize / scene.areaDepth;
    }
    const float gu = wrapPositive(gx / scene.worldSize), gv = wrapPositive(-gz / scene.worldSize);
    const float squared = (gu - u) * (gu - u) + (gv - v) * (gv - v);
    if (squared < best) {
      best = squared;
      m_hoveredSpawnGroup = group.number;
      picked = true;
    }
  }
  // A click beside every group changes nothing, neither the kit nor the choice.
  if (!picked) return true;
  if (!local.alive) m_world->applySpawnKit(local.id, scene.spawnKit);
  m_chosenSpawnGroup = m_hoveredSpawnGroup;
  m_world->selectSpawnGroup(m_chosenSpawnGroup);
  return true;
}

void KsHudNode::applySpawnSelection() {
  m_hoveredSpawnGroup = m_chosenSpawnGroup;
  if (!m_world || m_localPlayerId < 0) return;
  m_world->requestSpawn(m_localPlayerId, m_chosenSpawnGroup);
  m_world->selectSpawnGroup(m_chosenSpawnGroup);
  HudLocalPlayer local;
  HudScene scene;
  if (m_world->readScene(m_localPlayerId, local, scene) && !local.alive)
    m_world->applySpawnKit(local.id, scene.spawnKit);
}

}  // namespace orka::ks
