// Score events, deaths, removing a player from the game, and the flag and kit
// pickups the clients are told of.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/NetServer.h"
#include "engine/net/Networkable.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/Player.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "game/events/GameEventQueue.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/log/IEventLog.h"
#include "game/objects/IItem.h"
#include "game/objects/IItemHolder.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerNetworkable.h"
#include "game/root/GameHosts.h"
#include "game/score/KillLines.h"
#include "game/score/ScoreManager.h"
#include "game/server/GameServer.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {

constexpr int32_t c_statusAboutToRestart = 5;
constexpr float c_maxRespawnTime = 127.0f;
constexpr float c_maxPlayers = 64.0f;
constexpr float c_deathCameraMinSpeed = 0.05f;
constexpr float c_killDamageMargin = 100000.0f;

const char* scoreTypeName(int32_t type) {
  static const char* const names[] = {"FlagCapture", "Attack", "Defence", "Kill",      "Death",
                                      "DeathNoMsg",  "TK",     "Spawned", "Objective", "ObjectiveTK"};
  return type >= 0 && type < 10 ? names[type] : "(unknown)";
}

std::string templateNameById(int32_t id) {
  IObjectTemplate* found = g_objectTemplateManager ? g_objectTemplateManager->getTemplateById(id) : nullptr;
  return found ? found->getName() : std::string("(none)");
}

bool roundOver(int32_t status) { return status == GSEndGame || status == c_statusAboutToRestart; }

Vec3 normalised(Vec3 v) {
  v.normalize();
  return v;
}

// Looks from behind the moving object along its way; the identity when the
// direction is unusable.
Mat4 deathCameraMatrix(const Vec3& position, const Vec3& velocity) {
  Mat4 m = Mat4::identity();
  const Vec3 eye = position - velocity * 0.25f;
  const Vec3 toward = (position + velocity) - eye;
  const float length = std::sqrt(dot(toward, toward));
  if (length <= 0.0f) return m;
  const Vec3 forward = toward * (1.0f / length);
  const Vec3 worldUp{0.0f, 1.0f, 0.0f};
  const float d = dot(forward, worldUp);
  const float epsilon = std::ldexp(1.0f, -23);
  if (std::fabs(d - 1.0f) < epsilon || std::fabs(d + 1.0f) < epsilon) return m;
  const Vec3 right = normalised(cross(worldUp, forward));
  const Vec3 up = normalised(cross(forward, right));
  m.setRow(0, right, 0.0f);
  m.setRow(1, up, 0.0f);
  m.setRow(2, forward, 0.0f);
  m.setRow(3, eye, 1.0f);
  return m;
}

}  // namespace

bool GameServer::templateClassIs(IObject* object, ClassId classId) {
  return object && object->getTemplate() && object->getTemplate()->getClassId() == classId;
}

void GameServer::scoreEvent(IPlayer* player, int32_t type, int32_t otherPlayer, int32_t weaponTemplateId,
                            int32_t detail) {
  if (!player) return;
  const bool hasOther = otherPlayer != -1;
  if (g_eventLog && getGameStatus() == GSPlaying) {
    g_eventLog->beginEvent("scoreEvent", player);
    g_eventLog->writeStringParam("score_type", scoreTypeName(type));
    if (hasOther) g_eventLog->addIntParam("victim_id", otherPlayer);
    g_eventLog->writeStringParam("weapon", templateNameById(weaponTemplateId));
    g_eventLog->endEvent();
  }
  if (ScoreManager* scores = scoreManager()) scores->recordScore(player, type);
  if (hasOther && otherPlayer == player->getId()) return;

  GEScoreMsg message(static_cast<uint32_t>(type), static_cast<uint8_t>(player->getId()));
  if (hasOther && (type == Defence || type == Kill || type == TK))
    message.otherPlayerId = static_cast<uint8_t>(otherPlayer);
  if (type == Kill || type == TK) {
    message.weaponTemplateId = static_cast<uint32_t>(weaponTemplateId);
    message.detail = detail;
  }
  broadcastEvent(message, true);
  showScoreEvent(player, type, otherPlayer, weaponTemplateId);

  if (m_scoreLimit == 0) return;
  ScoreManager* scores = scoreManager();
  if (!scores) return;
  int32_t winner = 0;
  if (getGamePlayMode() == GPM_CTF) {
    if (scores->getTeam(1).captures >= m_scoreLimit) winner = 1;
    else if (scores->getTeam(2).captures >= m_scoreLimit) winner = 2;
  } else if (getGamePlayMode() == GPM_TDM) {
    if (scores->getTeam(1).score >= m_scoreLimit) winner = 1;
    else if (scores->getTeam(2).score >= m_scoreLimit) winner = 2;
  }
  if (winner == 0) return;
  scores->setWinner(winner);
  scores->setVictoryType(static_cast<uint8_t>(1));
  setGameStatus(GSEndGame);
}

void GameServer::showScoreEvent(IPlayer* player, int32_t type, int32_t otherPlayer, int32_t weaponTemplateId) {
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  if (!menu) return;
  KsPlayer* scorer = asKsPlayer(player);
  const int32_t team = scorer ? scorer->getTeam() : 0;
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  IPlayer* victim = otherPlayer != -1 ? getPlayer(otherPlayer) : nullptr;
  switch (type) {
    case FlagCapture:
      menu->showFlagMessage(team == 1 ? 2 : 3, player);
      break;
    case Defence:
      menu->showFlagMessage(team == 1 ? 4 : 5, player);
      break;
    case Kill:
      menu->showKillMessage(player, team, victim, killTextKey(weaponTemplateId), victim && victim == local);
      break;
    case Death:
      menu->showDeathMessage(player, "DEATH", player == local);
      break;
    case TK:
      menu->showDeathMessage(player, "TEAM_KILL", victim && victim == local);
      break;
    default:
      break;
  }
}

bool GameServer::onPlayerDeath(IPlayer* basePlayer, bool withoutMessage) {
  KsPlayer* player = asKsPlayer(basePlayer);
  if (!player || !player->isAlive()) return false;
  player->setAlive(false);
  scoreEvent(player, withoutMessage ? DeathNoMsg : Death, -1, -1, -1);

  IObject* soldier = player->getDefaultVehicle();
  bool isSoldier = templateClassIs(soldier, CLSID_KsSoldierTemplate);
  // The item-drop mark: a flag carrier leaves the flag where he fell, and so
  // does the tagged player.
  if (soldier && (player->carriesFlag() || player->getTagMark())) {
    if (auto* holder = queryAs<IItemHolder>(soldier, IID_IItemHolder)) {
      if (IObject* carried = holder->getItem(c_flagItemIndex)) pickUpOrDrop(carried, player, soldier, false);
    }
  }

  IObject* controlled = player->getVehicle();
  IObject* camera = player->getCameraObject();
  if (controlled && camera) {
    IPhysicsNode* node = physicsNodeOf(controlled);
    const Vec3 velocity = node ? node->getVelocity() : Vec3{};
    if (std::sqrt(dot(velocity, velocity)) > c_deathCameraMinSpeed)
      camera->setTransform(deathCameraMatrix(controlled->getPosition(), velocity));
    else
      camera->setTransform(controlled->getTransform());
  }

  // What was fastened to a soldier who died away from his own body goes with
  // him; never the object the player controls, which the steps below still use.
  if (auto* body = isSoldier ? dynamic_cast<KsSoldierImpl*>(soldier) : nullptr) {
    IObject* attached = body->getAttachedObject();
    body->clearAttachedObject();
    if (attached && soldier != controlled && attached != controlled) destroyObjects(attached);
  }

  if (controlled) {
    controlled->handleEvent(5, 0);
    controlled->handleEvent(3, 0);
  }
  if (auto* freeCamera = dynamic_cast<FreeCameraImpl*>(camera)) freeCamera->enable(true, controlled);
  exitVehicle(player, false);
  // A body hidden in a vehicle without seats went with the exit.
  if (soldier && player->getDefaultVehicle() != soldier) {
    soldier = nullptr;
    isSoldier = false;
  }
  if (camera) enterVehicle(player, camera, true, false);

  const int32_t status = getGameStatus();
  if (!roundOver(status) && isSoldier) {
    IArmor* armor = nearestArmor(soldier);
    if (armor && !armor->isDestroyed())
      applyDamage(soldier, armor->getHitPoints() + c_killDamageMargin, -1, 0, -1, Vec3{}, -1, false, true);
    if (!player->isRemote()) {
      if (ISoldierView* view = soldierOf(soldier)) view->setFirstPerson(false);
    }
  }

  player->setRespawnTime(respawnTimeAfterDeath(player));
  if (!roundOver(status)) chargeDeathTicket(player);

  if (isAiLevel() && player->isBot()) {
    if (g_aiMain) g_aiMain->botDied(player);
    if (roundOver(status)) return true;
    const int32_t queued = static_cast<int32_t>(m_botRemovalQueue.size());
    if (g_playerManager && m_playerCount > getMaxNrOfPlayers() + queued &&
        player->getTeam() != g_playerManager->chooseTeamForNewPlayer(m_teamRatios[0], m_teamRatios[1])) {
      if (g_aiMain) g_aiMain->removeBotOfPlayer(player->getId());
      m_botRemovalQueue.push_back(player);
      player->setSpawnGroup(0);
    }
  }
  if (!player->isBot()) {
    if (roundOver(status)) return true;
    if (m_autoBalanceTeam && g_playerManager &&
        std::abs(g_playerManager->countPlayersOfTeam(1) - g_playerManager->countPlayersOfTeam(2)) >= 2) {
      setTeam(player, g_playerManager->chooseTeamForNewPlayer(m_teamRatios[0], m_teamRatios[1]));
    }
  }
  return true;
}

float GameServer::respawnTimeAfterDeath(KsPlayer* player) {
  float seconds = m_spawnDelay;
  if (m_spawnWaves) {
    const float toNextWave = m_waveCountdown;
    const float first = m_timeToNextWave;
    seconds = toNextWave <= m_spawnWaveTime ? first + m_waveRemainder + toNextWave : toNextWave;
    const int32_t teamKills = player->getTeamKillSpawnPenalty();
    seconds += std::ceil(static_cast<float>(teamKills) * m_spawnDelayPenaltyForTK) * (first + m_spawnWaveTime);
    player->setTeamKillSpawnPenalty(0);
  }
  if (!(seconds > 0.0f)) return 0.0f;
  return std::min(seconds, c_maxRespawnTime);
}

void GameServer::chargeDeathTicket(KsPlayer* player) {
  ScoreManager* scores = scoreManager();
  if (!scores) return;
  const int32_t team = player->getTeam();
  if (team != 1 && team != 2) return;
  const int32_t mode = getGamePlayMode();
  if (mode == GPM_CONQUEST || mode == GPM_COOP) {
    TeamRecord& record = scores->getTeam(team);
    const bool multiplayer = g_gameSetup && g_gameSetup->isMultiplayer();
    if (multiplayer || player->isBot())
      record.removeTickets(1);
    else
      record.setTickets(record.getTickets() - m_deathTicketCost);
  } else if (mode == GPM_OBJECTIVEMODE && g_objectiveManager) {
    // The manager's flags say which side pays for its deaths.
    const bool attacker = team == g_objectiveManager->attackingTeam();
    if (attacker ? g_objectiveManager->attackerLoseTicketsOnDeath : g_objectiveManager->defenderLoseTicketsOnDeath)
      m_objectiveTickets[size_t(team - 1)] -= m_deathTicketCost;
  }
}

void GameServer::suicide(int32_t playerId) {
  if (getGameStatus() != GSPlaying) return;
  IPlayer* player = playerId == -1 ? static_cast<IPlayer*>(firstLocalPlayer()) : getPlayer(playerId);
  if (!player) return;
  if (ScoreManager* scores = scoreManager()) scores->recordScore(player, TK);
  onPlayerDeath(player, false);
}

bool GameServer::killPlayer(int32_t playerId) {
  IPlayer* player = getPlayer(playerId);
  if (!player) return false;
  onPlayerDeath(player, false);
  return true;
}

bool GameServer::destroyPlayer(IPlayer* basePlayer) {
  KsPlayer* player = asKsPlayer(basePlayer);
  if (!player) return false;
  if (g_eventLog) {
    g_eventLog->beginEvent("destroyPlayer", player);
    g_eventLog->endEvent();
  }
  const auto kickAt = static_cast<int32_t>(m_nrOfTKToKick);
  if (m_banPlayerOnTKKick && kickAt != 0 && player->getTeamKillKickCount() >= kickAt && m_netServer) {
    std::string address;
    if (player->isRemote() && m_netServer->getAddressString(static_cast<uint32_t>(player->getId()), address) &&
        !address.empty())
      addAddressToBanList(address);
  }
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  if (menu && g_playerManager && g_playerManager->getLocalPlayer()) menu->refreshPlayerList();
  // The human count is what the player limit and the polls read: a human who
  // left must not keep his place.
  if (!player->isBot() && m_humanPlayerCount > 0) --m_humanPlayerCount;
  --m_playerCount;

  // A bot queued for removal must not be reached again.
  m_botRemovalQueue.remove(player);
  const int32_t id = player->getId();
  // The menu host drops his id from the buddy and ignore lists: a later player may get it.
  if (menu) menu->forgetPlayer(id);
  if (net::Networkable* networkable = player->networkable()) {
    if (const uint16_t networkId = networkable->getNetworkId(); networkId && net::g_networkDescriptorManager)
      net::g_networkDescriptorManager->removeDescriptor(networkId);
  }
  if (g_aiMain) g_aiMain->removeBotOfPlayer(player->getId());
  if (g_playerManager) g_playerManager->removePlayer(player);
  playerInputs().erase(id);
  if (auto view = m_playerViews.find(id); view != m_playerViews.end()) {
    if (view->second) view->second->release();
    m_playerViews.erase(view);
  }
  // The other clients drop their copy of him: a client that kept it would
  // refuse the next player to get his id and name.
  for (auto& [connectionId, record] : m_connections) {
    if (record.player == player) {
      record.setPlayer(nullptr);
    } else if (record.active) {
      if (net::GameEventManager* events = eventStreamOf(record)) queueDestroyPlayer(*events, uint8_t(id));
    }
  }
  player->release();
  return true;
}

void GameServer::setMaxNrOfPlayers(int32_t count) {
  const float scaled = std::trunc(static_cast<float>(count) * m_maxPlayersFactor);
  m_maxNrOfPlayers = static_cast<int32_t>(std::clamp(scaled, -c_maxPlayers, c_maxPlayers));
  if (m_netServer && m_maxNrOfPlayers >= 0) m_netServer->setMaxConnections(static_cast<uint32_t>(m_maxNrOfPlayers));
}

void GameServer::pickUpItem(IObject* item, IPlayer* player, IObject* holder) {
  pickUpOrDrop(item, player, holder, true);
}

void GameServer::dropItem(IObject* item, IPlayer* player, IObject* holder) {
  pickUpOrDrop(item, player, holder, false);
}

void GameServer::pickUpOrDrop(IObject* item, IPlayer* player, IObject* holder, bool pickUp) {
  if (!item || !player) return;
  KsPlayer* ksPlayer = asKsPlayer(player);
  const int32_t team = ksPlayer ? ksPlayer->getTeam() : 0;
  const auto playerId = static_cast<uint8_t>(player->getId());
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  net::Networkable* networkable = net::networkableOf(item);
  if (templateClassIs(item, CLSID_FlagTemplate)) {
    if (pickUp && g_eventLog) {
      g_eventLog->beginEvent("pickupFlag", player);
      g_eventLog->endEvent();
    }
    if (menu) menu->showFlagMessage(pickUp ? (team == 1 ? 0 : 1) : (team == 1 ? 7 : 6), player);
    broadcastEvent(GEFlagHolder(pickUp, playerId), true);
  } else if (pickUp && templateClassIs(item, CLSID_KitTemplate)) {
    if (g_eventLog) {
      g_eventLog->beginEvent("pickupKit", player);
      g_eventLog->writeStringParam("kit", item->getTemplate()->getName());
      g_eventLog->endEvent();
    }
    broadcastEvent(GEHandlePickup(playerId, networkable ? networkable->getNetworkId() : uint16_t{0}), true);
  }
  if (auto* pickable = queryAs<IItem>(item, IID_IItem)) {
    if (pickUp)
      pickable->pickUp(player, holder);
    else
      pickable->drop(player, holder);
  }
  // A dropped item is nobody's until the next pickup.
  if (!pickUp && networkable) networkable->predictor()->setPlayerId(-1);
}

bool GameServer::vehicleAttacker(IObject* vehicle, int32_t& attackerId, int32_t& attackerTeam) {
  attackerId = -1;
  attackerTeam = -1;
  IPlayerControlObject* control = vehicle ? controlAbove(getRootParent(vehicle)) : nullptr;
  if (!control) return false;
  if (IPlayer* driver = control->getPlayer()) {
    KsPlayer* ksDriver = asKsPlayer(driver);
    attackerId = driver->getId();
    attackerTeam = ksDriver ? ksDriver->getTeam() : -1;
    return true;
  }
  const int32_t lastId = control->getLastPlayerId();
  if (lastId == -1 || getGameTime() - control->getLastExitTime() >= c_lastDriverWindow) return false;
  attackerId = lastId;
  // A driver who has left the game is still credited, without a team.
  KsPlayer* last = asKsPlayer(getPlayer(lastId));
  attackerTeam = last ? last->getTeam() : -1;
  return true;
}

}  // namespace orka::ks
