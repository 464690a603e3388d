// Damage: friendly-fire scaling, the damage routine with its crew deaths,
// team kills, kickback and hit directions.
#include <set>

#include "engine/world/Camera.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/events/ObjectEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"
#include "game/server/DamageObjects.h"
#include "game/server/DamageRules.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {

IPlayer* playerById(int32_t id) { return id >= 0 && g_playerManager ? g_playerManager->getPlayerById(id) : nullptr; }

// Everybody seated in the vehicle the control object belongs to.
std::vector<IPlayer*> occupantsOf(IPlayerControlObject* pco) {
  std::vector<IPlayer*> players;
  std::set<IPlayer*> seen;
  auto add = [&](IPlayer* p) {
    if (p && seen.insert(p).second) players.push_back(p);
  };
  add(pco->getPlayer());
  for (const auto& [id, position] : pco->getPositions())
    if (position) add(position->getPlayer());
  return players;
}

// A crew member killed by somebody watches what his killer controls from his
// death camera.
void followAttacker(IPlayer* victim, IPlayer* attacker) {
  ICamera* camera = victim->getCamera();
  IObject* killerObject = attacker->getVehicle();
  if (camera && killerObject) camera->setTargetObjectId(killerObject->getId());
}

}  // namespace

bool GameServer::applyDamage(IObject* object, float damage, int32_t attackerId, int32_t attackerTeam,
                             int32_t weaponTemplateId, const Vec3& position, int32_t detail, bool kickbackAllowed,
                             bool teamKillCounts) {
  if (!object || getGameStatus() != GSPlaying) return false;
  IArmor* armor = armorUpFrom(object);
  if (!armor) return false;
  bool result = false;
  if (attackerId == -1) {
    attackerId = armor->getLastAttacker();
    weaponTemplateId = armor->getAttackerDetail();
  } else if (m_serverHitIndication && weaponTemplateId >= 0) {
    IPlayer* attacker = playerById(attackerId);
    IPlayerControlObject* pco = controlInTree(rootOf(object));
    if (attacker && pco && pco->getTeam() != 0) {
      playerViewEvent(1, attacker);
      if (KsPlayer* ks = asKsPlayer(attacker)) ks->addBulletGivingDamage(weaponTemplateId);
      result = true;
    }
  }
  damage = friendlyFireDamage(object, damage, attackerTeam, false);
  damageObject(object, damage, attackerId, attackerTeam, weaponTemplateId, position, detail, false, kickbackAllowed,
               teamKillCounts);
  return result;
}

float GameServer::friendlyFireDamage(IObject* object, float damage, int32_t attackerTeam, bool splash) {
  if (!object) return damage;
  if (m_godMode) {
    if (KsPlayer* local = firstLocalPlayer()) {
      IObject* controlled = local->getVehicle();
      if (object == local->getDefaultVehicle() || object == controlled || (controlled && object == rootOf(controlled)))
        return 0.0f;
    }
  }
  if (attackerTeam == 1 || attackerTeam == 2) {
    IObject* root = rootOf(object);
    IPlayerControlObject* pco = controlInTree(root);
    if (pco && pco->getTeam() == attackerTeam) {
      if (isSoldier(root))
        damage *= splash ? m_soldierFFOnSplash : m_soldierFF;
      else
        damage *= splash ? m_vehicleFFOnSplash : m_vehicleFF;
    }
  }
  return damage;
}

void GameServer::damageObject(IObject* object, float damage, int32_t attackerId, int32_t attackerTeam,
                              int32_t weaponTemplateId, const Vec3& position, int32_t detail, bool splash,
                              bool kickbackAllowed, bool teamKillCounts) {
  IArmor* armor = object ? armorUpFrom(object) : nullptr;
  if (!armor || armor->isDestroyed()) return;
  IPlayer* attacker = playerById(attackerId);
  IObject* root = rootOf(object);
  if (attacker) {
    armor->setLastAttacker(attackerId);
    armor->setAttackerDetail(weaponTemplateId);
    armor->setAttackerFlag(teamKillCounts);
  }
  armor->setLastHitVector(position - root->getPosition());
  if (!templateIs(object, 38014)) return;

  const uint8_t intensity = hitIntensity(damage, armor->getMaxHitPoints());
  bool friendly = false;
  if (IPlayerControlObject* pco = controlUpFrom(object)) {
    const bool destroyed = armor->getHitPoints() - damage <= 0.001f;
    if (destroyed && g_eventLog) {
      g_eventLog->beginEvent("destroyVehicle", attacker);
      IObjectTemplate* t = object->getTemplate();
      g_eventLog->writeStringParam("vechicle", t ? t->getName() : std::string());
      g_eventLog->addVec3Param("vechicle_pos", object->getPosition());
      g_eventLog->endEvent();
    }
    KsPlayer* killer = asKsPlayer(attacker);
    for (IPlayer* occupant : occupantsOf(pco)) {
      KsPlayer* ks = asKsPlayer(occupant);
      if (destroyed) {
        bool dies = true;
        const bool returns = ks && ks->getReturnVehicleId() != -1;
        if (!isAliveNow(occupant)) {
          exitVehicle(occupant, false);
          dies = false;
        } else if (returns) {
          ejectFromFakeSeat(occupant, object);
          IObject* now = occupant->getVehicle();
          dies = now && rootOf(now) == root;
        }
        if (dies) {
          if (!attacker) {
            onPlayerDeath(occupant, false);
          } else if (teamOf(attacker) != teamOf(occupant)) {
            scoreEvent(attacker, Kill, occupant->getId(), weaponTemplateId, detail);
            onPlayerDeath(occupant, true);
          } else {
            if (teamKillCounts) {
              scoreEvent(attacker, TK, occupant->getId(), weaponTemplateId, detail);
              applyTeamKillRule(killer, ks);
            }
            onPlayerDeath(occupant, false);
          }
          if (attacker && !returns) followAttacker(occupant, attacker);
        }
      }
      const int32_t sector = hitSector(object->getPosition(), object->getTransform(), position);
      if (occupant->isRemote())
        sendToConnection(occupant->getId(), GEHitFromPos(static_cast<uint8_t>(sector), intensity));
      else if (g_clientHud && g_playerManager && occupant == g_playerManager->getLocalPlayer())
        g_clientHud->setHitIndicator(sector + 1, static_cast<float>(intensity) / 255.0f);
      if (attacker && attacker != occupant && teamOf(attacker) == teamOf(occupant)) friendly = true;
    }
  }
  if (attacker) {
    if (weaponTemplateId >= 0 && g_aiMain) g_aiMain->objectDamaged(object, damage, attacker, weaponTemplateId, position);
    if (friendly && kickbackAllowed) {
      const float kick = damage * (splash ? m_kickBackOnSplash : m_kickBack);
      KsPlayer* ks = asKsPlayer(attacker);
      if (kick > 0.01f && ks && ks->getDefaultVehicle())
        applyDamage(ks->getDefaultVehicle(), kick, -1, -1, -1, Vec3(), -1, false, teamKillCounts);
    }
  }
  armor->takeDamage(damage);
}

void GameServer::applyTeamKillRule(KsPlayer* killer, KsPlayer* victim) {
  if (!killer || !victim || killer == victim || killer->isBot() || victim->isBot()) return;
  if (killer == firstLocalPlayer()) return;
  victim->setTeamKillerMark(killer->getId() + 256);
  if (m_tkPunishMode != 0) return;
  killer->setTeamKillKickCount(killer->getTeamKillKickCount() + 1);
  killer->setTeamKillSpawnPenalty(killer->getTeamKillSpawnPenalty() + 1);
  if (m_nrOfTKToKick != 0.0f && static_cast<float>(killer->getTeamKillKickCount()) >= m_nrOfTKToKick)
    onPlayerDeath(killer, false);
}

}  // namespace orka::ks
