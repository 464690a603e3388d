// Control point objects: ownership, hand-over of groups and the capture rules.
#include "game/templates/ControlPoint.h"

#include "engine/core/Debug.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/ControlPointServices.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/GameObjectInterfaces.h"
#include "game/templates/IAnimatedBundle.h"

namespace orka::ks {

using namespace tes2::world;

tes2::Hook<IControlPointHud*> g_controlPointHud{"g_controlPointHud"};

namespace {

constexpr uint32_t c_anyTeamByAbsence = 0xFFFFFFFFu;

bool isPlaying() { return g_game && g_game->getGameStatus() == GSPlaying; }

// The team and controlled object of a living player, or false.
bool livingPlayer(IPlayer* player, int32_t& team, IObject*& controlled) {
  auto* values = gameValuesOf(player);
  if (!values || !values->isAlive()) return false;
  controlled = player->getVehicle();
  if (!controlled) return false;
  team = values->getTeam();
  return true;
}

bool within(IObject* object, const tes2::Vec3& centre, float radius) {
  const tes2::Vec3 d = object->getPosition() - centre;
  return d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius;
}

// Whether onlyTakeableByTeam lets the team take the point or make its owner lose it.
bool mayTake(uint32_t onlyTeam, int32_t team) {
  return onlyTeam == 0 || onlyTeam == static_cast<uint32_t>(team);
}

}  // namespace

ControlPointImpl::ControlPointImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  ControlPointTemplate* t = pointTemplate();
  m_loseCountdown = t->timeToLoseControl;
  m_takeCountdown = t->timeToGetControl;
  const bool server = isServer();
  // A client learns the owner from the networkable.
  m_owner = server || t->unableToChangeTeam ? t->team : -1;
  if (server) setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
  setFlags(0, OFVisible);
}

ControlPointTemplate* ControlPointImpl::pointTemplate() const { return static_cast<ControlPointTemplate*>(m_template); }

void ControlPointImpl::start() {
  BundleImpl::start();
  if (g_objectManager) m_index = g_objectManager->addControlPoint(this);
  updateTeamGeometry();
  if (isServer() && m_owner != 0) {
    m_state = Held;
    resetCountdowns();
    activate();
  }
}

void ControlPointImpl::createNetworkable() {
  if (!m_template || m_template->getNetworkableInfo().empty()) return;
  if (!createNetworkableOfClass(CLSID_ControlPointNetworkable))
    ORKA_LOG(tes2::DTError) << "Failed to create ControlPointNetworkable";
}

void ControlPointImpl::resetCountdowns() {
  m_takeCountdown = pointTemplate()->timeToGetControl;
  m_loseCountdown = pointTemplate()->timeToLoseControl;
}

void ControlPointImpl::setOwner(int32_t owner) {
  if (pointTemplate()->unableToChangeTeam) return;
  if (isPlaying() && m_owner != -1 && g_controlPointHud) g_controlPointHud->controlPointChanged(m_owner, owner, m_index);
  m_owner = owner;
  updateTeamGeometry();
}

void ControlPointImpl::activate() {
  if (m_active) return;
  m_active = true;
  const ControlPointTemplate* t = pointTemplate();
  if (t->spawnGroupId != -1) {
    int32_t group = -1;
    if (t->secondSpawnGroupId == -1)
      group = t->spawnGroupId;
    else if (m_owner == 1)
      group = t->spawnGroupId;
    else if (m_owner == 2)
      group = t->secondSpawnGroupId;
    if (group != -1) setSpawnGroupTeam(group, m_owner);
  }
  setSpawnersOfGroup(true);
}

void ControlPointImpl::deactivate() {
  if (!m_active) return;
  m_active = false;
  const ControlPointTemplate* t = pointTemplate();
  if (t->spawnGroupId != -1) setSpawnGroupTeam(t->spawnGroupId, 0);
  if (t->secondSpawnGroupId != -1) setSpawnGroupTeam(t->secondSpawnGroupId, 0);
  setSpawnersOfGroup(false);
}

void ControlPointImpl::updateTeamGeometry() {
  IObject* child = getFirstChild();
  if (!child) return;
  auto* bundle = static_cast<IAnimatedBundle*>(child->queryInterface(IID_IAnimatedBundle));
  if (bundle) bundle->setMesh(pointTemplate()->teamGeometry(m_owner));
}

uint32_t ControlPointImpl::getAreaValueTeam1() { return m_active ? pointTemplate()->areaValueTeam1 : 0; }
uint32_t ControlPointImpl::getAreaValueTeam2() { return m_active ? pointTemplate()->areaValueTeam2 : 0; }
float ControlPointImpl::getCaptureRadius() { return pointTemplate()->radius; }

void ControlPointImpl::restart() {
  resetCountdowns();
  m_owner = pointTemplate()->team;
  m_takingTeam = 0;
  updateTeamGeometry();
  if (m_owner != 0) {
    m_state = Held;
    m_active = false;
    activate();
  } else {
    m_state = Neutral;
    m_active = true;
    deactivate();
  }
}

void ControlPointImpl::loseOwnership() {
  m_state = Neutral;
  setOwner(0);
  deactivate();
}

void ControlPointImpl::runLoseCountdown(float dt, bool needsLosingState, bool mayLose) {
  if (m_loseCountdown > 0.0f) {
    if (!mayLose) return;
    m_loseCountdown -= dt;
    m_state = Losing;
    if (pointTemplate()->disableWhenLosingControl)
      deactivate();
    else
      activate();
  } else if (mayLose && (!needsLosingState || m_state == Losing)) {
    loseOwnership();
  }
}

void ControlPointImpl::frameUpdate(float dt) {
  if (!isServer() || !isPlaying() || !g_playerManager) return;
  ControlPointTemplate* t = pointTemplate();
  const tes2::Vec3 centre = getPosition();

  bool ownerPresent = false;
  bool enemyInside = false;
  int32_t enemyTeam = 0;
  uint32_t enemies = 0;
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    int32_t team = 0;
    IObject* controlled = nullptr;
    if (!livingPlayer(player, team, controlled) || !within(controlled, centre, t->radius)) continue;
    if (team == m_owner) {
      ownerPresent = true;
      continue;
    }
    if (!enemyInside) {
      enemyInside = true;
      enemyTeam = team;
    } else if (team != enemyTeam) {
      return;  // a contested point stands still
    }
    ++enemies;
  }

  const uint32_t onlyTeam = t->onlyTakeableByTeam;
  if (ownerPresent && !enemyInside) {
    m_state = Held;
    resetCountdowns();
    activate();
  } else if (ownerPresent) {
    if (!t->loseControlWhenEnemyClose) {
      m_state = Held;
      resetCountdowns();
      if (t->disableIfEnemyInsideRadius)
        deactivate();
      else
        activate();
    } else {
      runLoseCountdown(dt, true, mayTake(onlyTeam, enemyTeam));
    }
  } else if (enemyInside && m_owner != 0) {
    runLoseCountdown(dt, false, mayTake(onlyTeam, enemyTeam));
  } else if (enemyInside) {
    if ((m_takingTeam != 0 && m_takingTeam != enemyTeam) || enemies < t->minNrToTakeControl) {
      m_takingTeam = 0;
      resetCountdowns();
    } else if (m_takeCountdown > 0.0f) {
      if (!mayTake(onlyTeam, enemyTeam)) return;
      m_takeCountdown -= dt;
      m_state = Taking;
      m_takingTeam = enemyTeam;
    } else if (mayTake(onlyTeam, enemyTeam)) {
      m_state = Held;
      resetCountdowns();
      setOwner(enemyTeam);
      activate();
      // The takers score only with the capture itself.
      for (IPlayer* player : g_playerManager->getPlayerList()) {
        int32_t team = 0;
        IObject* controlled = nullptr;
        if (livingPlayer(player, team, controlled) && team == enemyTeam && within(controlled, centre, t->radius) &&
            g_game)
          g_game->scoreEvent(player, c_scoreAttack, 0, -1, -1);
      }
    }
  } else if (m_owner == 0) {
    m_takingTeam = 0;
    resetCountdowns();
  } else if (t->loseControlWhenNotClose) {
    runLoseCountdown(dt, true, onlyTeam == 0 || onlyTeam == c_anyTeamByAbsence);
  } else {
    m_state = Held;
    resetCountdowns();
    activate();
  }
}

}  // namespace orka::ks
