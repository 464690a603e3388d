#include "menus/KsHudNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Debug.h"
#include "glyx/Paint.h"
#include "glyx/PathNode.h"
#include "glyx/System.h"
#include "menus/KsHudWorld.h"
#include "menus/PageManagers.h"

namespace orka::ks {

namespace {

constexpr float c_pi = std::numbers::pi_v<float>;
constexpr float c_twoPi = 2.0f * c_pi;

constexpr const char* c_objectiveNames[9] = {"000", "012", "025", "037", "050", "062", "075", "087", "100"};

// Into [-pi, pi).
float wrapAngle(float angle) {
  angle = std::fmod(angle + c_pi, c_twoPi);
  if (angle < 0) angle += c_twoPi;
  return angle - c_pi;
}

float approach(float value, float target, float factor) {
  value += (target - value) * factor;
  if (std::fabs(target - value) < 0.01f) value = target;
  return value;
}

}  // namespace

KsHudNode::KsHudNode(glyx::System& system, menus::KsMenu& menu) : m_menu(&menu), m_system(&system) {
  x = 620;
  y = 30;
  width = height = 175;
  m_mapPicture = load(system, "");
  m_mapFrame = load(system, "Minimap/Icon_mapbar_small.tga");
  m_spawnGroup = load(system, "Minimap/map_dot.tga");
  m_chosenSpawnGroupIcon = load(system, "Minimap/map_circle.tga");
  m_localRing = load(system, "Minimap/minimap_icon_ring_32x32.tga");
  m_teamMate = load(system, "Minimap/minimap_icon_soldier_16x16.tga");
  m_sonarContact = load(system, "Minimap/map_dot.tga");
  for (auto* team : {&m_teamFlag, &m_teamControlPoint, &m_teamBase}) (*team) = {load(system, ""), load(system, "")};
  m_neutralControlPoint = load(system, "conp_neutral.tga");
  m_medic = load(system, "Minimap/map_medic.tga");
  m_engineer = load(system, "Minimap/map_engineer.tga");
  m_cameraView = load(system, "Minimap/artillery_minimap_camview_128x128.tga");
  m_chosenCameraView = load(system, "Minimap/artillery_minimap_camview_128x128.tga");
  m_sonar = load(system, "Submarine/sonar.tga");
  for (size_t i = 0; i < m_objective.size(); ++i)
    m_objective[i] = load(system, std::string("Minimap/Objectives/Objective") + c_objectiveNames[i] + ".dds");
}

KsHudNode::~KsHudNode() {
  // The menu file would dispose of what its nodes link to: the node takes itself out first.
  unlinkFromPartner();
}

void KsHudNode::unlinkFromPartner() {
  if (!m_mapPartner) return;
  auto* path = glyx::isDerivedFrom(m_mapPartner->getClassInfo(), &glyx::PathNode::staticClassInfo())
                   ? static_cast<glyx::PathNode*>(m_mapPartner)
                   : nullptr;
  glyx::Node* self = getMapNode();
  if (m_mapPartner->getNext() == self || (path && (path->getRequested() == self || path->getOut() == self)))
    m_mapPartner->setLink(0, nullptr);
  m_mapPartner = nullptr;
}

glyx::PictureHandle KsHudNode::load(glyx::System& system, const std::string& name) {
  return system.loadPicture(name.c_str());
}

// ---- setters ----

void KsHudNode::setViewPosition(float u, float v, float heading) {
  m_viewU = u;
  m_viewV = v;
  m_heading = heading;
}

void KsHudNode::setZoomLevel(float level) {
  m_zoomTarget = level + 0.5f;
  static const ClampRange ranges[3] = {{-0.65f, -0.33f, 0.35f, 0.66f, 0.31f},
                                       {-0.85f, -0.14f, 0.14f, 0.86f, 0.14f},
                                       {-0.91f, -0.07f, 0.07f, 0.93f, 0.06f}};
  if (level == 0.0f || level == 1.0f || level == 2.0f) m_minimapRange = ranges[static_cast<int>(level)];
}

void KsHudNode::setNorthUp(bool on) {
  m_northUp = on;
  m_rotation = 0;
}

void KsHudNode::setMapPicture(glyx::System& system, const std::string& picture) { m_mapPicture = load(system, picture); }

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
  m_teamSoldier[0] = name.empty() ? nullptr : load(system, name);
}

void KsHudNode::setTeam2SoldierIcon(glyx::System& system, const std::string& name) {
  m_teamSoldier[1] = name.empty() ? nullptr : load(system, name);
}

// ---- blinks and console settings ----

int32_t KsHudNode::addRadioSender(int32_t playerId, float flashTime) {
  m_playerBlinks.push_back({playerId, flashTime});
  return static_cast<int32_t>(m_playerBlinks.size());
}

bool KsHudNode::isPlayerBlinking(int32_t playerId) {
  auto first = std::find_if(m_playerBlinks.begin(), m_playerBlinks.end(),
                            [playerId](const Blink& blink) { return blink.playerId == playerId; });
  if (first == m_playerBlinks.end()) return false;
  if (first->remaining > 0) return true;
  const float spent = first->remaining;
  std::erase_if(m_playerBlinks,
                [&](const Blink& blink) { return blink.playerId == playerId && blink.remaining == spent; });
  return false;
}

void KsHudNode::setPlayerBlink(float onTime, float period) {
  m_blinkOnTime = onTime;
  m_blinkPeriod = period;
}

void KsHudNode::setCameraBlink(float onTime, float period) {
  m_cameraBlinkOnTime = onTime;
  m_cameraBlinkPeriod = period;
}

void KsHudNode::setSonarRotationSpeed(float radiansPerFrame) {
  m_sonarSpeed = radiansPerFrame;
  m_sonarFade = radiansPerFrame / c_pi;
}

void KsHudNode::setMapPartner(glyx::Node* mapPath) {
  // An old partner would still own the node through its link and dispose of it with its file.
  if (mapPath != m_mapPartner) unlinkFromPartner();
  m_mapPartner = mapPath;
  if (!mapPath) return;
  // The map path shows the map: the node becomes the path's next node.
  if (glyx::isDerivedFrom(mapPath->getClassInfo(), &glyx::PathNode::staticClassInfo()))
    static_cast<glyx::PathNode*>(mapPath)->setPath(getMapNode(), 0, 0, 0, 0, false);
  else if (!mapPath->getNext())
    mapPath->setLink(0, getMapNode());
  else if (mapPath->getNext() != getMapNode())
    ORKA_LOG(tes2::DTWarning) << "The map path already leads to another node: the HUD map is not shown";
}

// ---- the frame ----

void KsHudNode::updateView(float frameTime) {
  readAppearance();
  const float blendTarget = m_mapMode ? 1.0f : 0.0f;
  m_mapBlend += (blendTarget - m_mapBlend) * (1.0f - std::exp(-9.0f * frameTime));

  bool alive = true;
  const bool deadOnMinimap = m_world && m_localPlayerId >= 0 && m_world->findPlayer(m_localPlayerId, alive) &&
                             !alive && m_mapBlend < 0.8f;
  if (!m_northUp && !deadOnMinimap) {
    const float heading = wrapAngle(m_heading);
    const float scale = 1.0f - m_mapBlend;
    const float up = scale * (heading + c_twoPi), down = scale * (heading - c_twoPi), plain = scale * heading;
    // Of the ways of writing the turn, the one nearest the current rotation.
    float best = plain;
    float bestChange = std::fabs(wrapAngle(plain - m_rotation));
    for (float candidate : {up, down}) {
      const float change = std::fabs(wrapAngle(candidate - m_rotation));
      if (change < bestChange) {
        best = candidate;
        bestChange = change;
      }
    }
    m_rotation = best;
  }

  m_blinkTimer += frameTime;
  if (m_blinkTimer > m_blinkOnTime) {
    m_blinkOn = false;
    if (m_blinkTimer > m_blinkPeriod) {
      for (Blink& blink : m_playerBlinks) blink.remaining -= 1.0f;
      std::erase_if(m_playerBlinks, [](const Blink& blink) { return blink.remaining <= 0; });
      m_blinkTimer = 0;
    }
  } else {
    m_blinkOn = true;
  }
  m_cameraBlinkTimer += frameTime;

  m_zoom = approach(m_zoom, m_zoomTarget, 1.0f - std::exp(-6.0f * frameTime));
  m_alpha = approach(m_alpha, m_alphaTarget, 1.0f - std::exp(-9.0f * frameTime));

  const float b = m_mapBlend;
  x = (1 - b) * 220 - b * 120 + 400;
  y = 30;
  width = height = (1 - b) * 175 + b * 512;
}

}  // namespace orka::ks
