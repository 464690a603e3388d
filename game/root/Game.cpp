#include "game/root/Game.h"

#include <cstdlib>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/world/Camera.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/objects/IItem.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/templates/Projectile.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

tes2::Hook<IGameSetup*> g_gameSetup{"g_gameSetup"};
tes2::Hook<ILevelDisplay*> g_levelDisplay{"g_levelDisplay"};
tes2::Hook<IClientFrontEnd*> g_clientFrontEnd{"g_clientFrontEnd"};
tes2::Hook<IClientHud*> g_clientHud{"g_clientHud"};
tes2::Hook<ISoundListener*> g_soundListener{"ks::g_soundListener"};

namespace {
constexpr size_t c_voteTableSize = 256;
constexpr int32_t c_cameraModeFollow = 17;

std::unique_ptr<uint8_t[]> newVoteTable() {
  auto table = std::make_unique<uint8_t[]>(c_voteTableSize);  // zeroed
  return table;
}
}  // namespace

Game::Game()
    : m_mapVotes(newVoteTable()), m_kickPlayerVotes(newVoteTable()), m_kickTeamPlayerVotes(newVoteTable()) {
  // Soldiers read the kit table and the players of the game that runs.
  g_kitSession = this;
  g_soldierSession = this;
}

Game::~Game() {
  if (g_kitSession == this) g_kitSession = nullptr;
  if (g_soldierSession == this) g_soldierSession = nullptr;
}

float Game::getPing(IPlayer* player) {
  KsPlayer* ks = asKsPlayer(player);
  return ks ? static_cast<float>(ks->getPing()) : 0.0f;
}

int32_t Game::getTeam(IPlayer* player) {
  KsPlayer* ks = asKsPlayer(player);
  return ks ? ks->getTeam() : 0;
}

IObject* Game::getFallbackObject(IPlayer* player) {
  KsPlayer* ks = asKsPlayer(player);
  return ks ? ks->getCameraObject() : nullptr;
}

bool Game::init() {
  if (g_gameSetup) g_gameSetup->loadAdminSettings();
  return true;
}

bool Game::stop() {
  endLevel();
  if (g_playerManager) {
    // A player kept for the next level keeps no pointer to this level's objects:
    // its camera and default vehicle are made anew when the next level starts.
    for (IPlayer* player : g_playerManager->getPlayerList()) {
      player->setVehicle(nullptr, -1);
      if (KsPlayer* kept = asKsPlayer(player)) {
        kept->setCameraObject(nullptr);
        kept->setDefaultVehicle(nullptr);
      }
    }
  }
  return true;
}

IPlayer* Game::createPlayer(const std::string&, int32_t, bool) {
  ORKA_LOG(DTError) << "createPlayer in Game are not in use any more, use client or Server version!";
  return nullptr;
}

IPlayer* Game::getPlayer(int32_t id) { return g_playerManager ? g_playerManager->getPlayerById(id) : nullptr; }

void Game::update(int32_t, float) { ORKA_LOG(DTError) << "Game::update should NOT be called!"; }

void Game::addPlayerInput(int32_t playerId, const io::PlayerInputState& input) {
  auto it = m_playerInputs.find(playerId);
  if (it != m_playerInputs.end()) it->second.push_back(input);
}

void Game::handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) {
  ORKA_LOG(DTError) << "old handleCollision";
}

void Game::handleObjectCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) {
  ORKA_LOG(DTError) << "old handleCollision";
}

void Game::pickup(IObject* object, IPlayer* player, IObject* holder) {
  if (!object) return;
  if (auto* item = static_cast<IItem*>(object->queryInterface(IID_IItem))) item->pickUp(player, holder);
}

void Game::drop(IObject* object, IPlayer* player, IObject* holder) {
  if (!object) return;
  if (auto* item = static_cast<IItem*>(object->queryInterface(IID_IItem))) item->drop(player, holder);
}

std::vector<IObject*> Game::takeMultiSpawnedObjects() {
  std::vector<IObject*> taken;
  taken.swap(m_multiSpawned);
  return taken;
}

void Game::destroyObjects(int32_t) { ORKA_LOG(DTError) << "game::destroyObjects Should never get here "; }

std::string Game::getTeamSkin(int32_t team) {
  auto it = m_teamSkins.find(team);
  return it == m_teamSkins.end() ? std::string() : it->second;
}

void Game::addObject(IObject* object) {
  m_objects.remove(object);
  m_objects.push_back(object);
  IMenuHost* menu = g_gameSetup ? g_gameSetup->getMenuHost() : nullptr;
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  if (!menu || !local || !object) return;
  auto* projectile = dynamic_cast<ProjectileImpl*>(object);
  if (projectile && projectile->ownerPlayerId == local->getId()) menu->localPlayerObjectAdded(object);
}

void Game::removeObject(IObject* object) {
  for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
    if (*it == object) {
      m_objects.erase(it);
      break;
    }
  }
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  if (!local || !object || m_viewObjectId == -1) return;
  IObject* vehicle = local->getVehicle();
  ICamera* camera = local->getCamera();
  if (vehicle && vehicle->queryInterface(IID_IPlayerControlObject) && camera &&
      camera->getViewMode() == c_cameraModeFollow && object->getId() == m_viewObjectId) {
    setViewObject(-1);
  }
}

std::string Game::listPlayers() {
  std::string out;
  if (!g_playerManager) return out;
  for (IPlayer* player : g_playerManager->getPlayerList()) {
    out += formatString("id:%d ", player->getId());
    out += player->getName();
    out += player->isRemote() ? " is remote " : " is local ";
    if (player->isBot()) out += " is ai ";
    const int32_t id = player->getId();
    if (id >= 0 && id < static_cast<int32_t>(c_voteTableSize)) {
      const int votes = m_kickPlayerVotes[id] + m_kickTeamPlayerVotes[id];
      if (votes != 0) out += formatString(" NumVotes:%d", votes);
    }
    out += "\n";
  }
  return out;
}

void Game::setViewObject(int32_t) { ORKA_LOG(DTError) << "ZNQ: Not in use any more!"; }

void Game::setActiveCombatArea(int32_t a, int32_t b, int32_t c, int32_t d) {
  m_activeCombatArea[0] = a;
  m_activeCombatArea[1] = b;
  m_activeCombatArea[2] = c;
  m_activeCombatArea[3] = d;
  m_useActiveCombatArea = true;
}

void Game::getActiveCombatArea(int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
  a = m_activeCombatArea[0];
  b = m_activeCombatArea[1];
  c = m_activeCombatArea[2];
  d = m_activeCombatArea[3];
}

bool Game::enableRemoteAdmin(const std::string& password) {
  if (password.size() > c_maxAdminPasswordLength) return false;
  m_remoteAdminPassword = password;
  m_remoteAdminEnabled = true;
  if (g_gameSetup) {
    g_gameSetup->setRemoteAdminPassword(password);
    g_gameSetup->setRemoteAdminEnabled(true);
  }
  return true;
}

bool Game::disableRemoteAdmin() {
  m_remoteAdminEnabled = false;
  if (g_gameSetup) g_gameSetup->setRemoteAdminEnabled(false);
  return false;
}

bool Game::checkRemoteAdminPassword(const std::string& candidate) const {
  if (!m_remoteAdminEnabled || m_remoteAdminPassword.empty()) return false;
  // Every candidate byte is looked at, so the time tells nothing of the stored text.
  const std::string& stored = m_remoteAdminPassword;
  unsigned diff = static_cast<unsigned>(stored.size() ^ candidate.size());
  for (size_t i = 0; i < candidate.size(); ++i) {
    const unsigned char s = i < stored.size() ? static_cast<unsigned char>(stored[i]) : 0;
    diff |= s ^ static_cast<unsigned char>(candidate[i]);
  }
  return diff == 0;
}

std::string Game::listMaps() {
  std::string out;
  if (!g_gameSetup) return out;
  const std::vector<std::string>& maps = g_gameSetup->getMapList();
  for (size_t i = 0; i < maps.size(); ++i) {
    out += formatString("Map:%d ", static_cast<int>(i));
    out += maps[i];
    if (i < c_voteTableSize && m_mapVotes[i] != 0) out += formatString(" NumVotes:%d", m_mapVotes[i]);
    out += "\n";
  }
  return out;
}

void Game::requestKit(IPlayer*, int32_t) { ORKA_LOG(DTError) << "ZNQ: Not in use!"; }

void Game::addRandomFirstName(int32_t team, const std::string& name) {
  if (team == 1 || team == 2) m_firstNames[team - 1].push_back(name);
}

void Game::addRandomLastName(int32_t team, const std::string& name) {
  if (team == 1 || team == 2) m_lastNames[team - 1].push_back(name);
}

bool Game::nameTaken(const std::string& name) {
  return g_playerManager && g_playerManager->findPlayerByName(name) != nullptr;
}

std::string Game::nameWithNumbers(const std::string& base, const char* format, int first) {
  for (int n = first;; ++n) {
    std::string name = formatString(format, base.c_str(), n);
    if (!nameTaken(name)) return name;
  }
}

std::string Game::getRandomNameForTeam(int32_t team) {
  if ((team != 1 && team != 2) || m_firstNames[team - 1].empty() || m_lastNames[team - 1].empty()) {
    if (!nameTaken("Player")) return "Player";
    return nameWithNumbers("Player", "%s%d", 2);
  }
  const auto& first = m_firstNames[team - 1];
  const auto& last = m_lastNames[team - 1];
  const size_t paired = std::min(first.size(), last.size());
  std::string name;
  for (int i = 0; i < c_nameTries; ++i) {
    if (m_randomNameMixing) {
      const size_t a = static_cast<size_t>(std::rand()) % first.size();
      const size_t b = static_cast<size_t>(std::rand()) % last.size();
      name = first[a] + " " + last[b];
    } else {
      const size_t index = static_cast<size_t>(std::rand()) % paired;
      name = first[index] + " " + last[index];
    }
    if (!nameTaken(name)) return name;
  }
  if (!m_randomNameMixing) {
    for (size_t index = 0; index < paired; ++index) {
      std::string candidate = first[index] + " " + last[index];
      if (!nameTaken(candidate)) return candidate;
    }
  }
  return nameWithNumbers(name, "%s%d", 1);
}

int32_t Game::getNumberOfTickets(int32_t team) { return team == 1 || team == 2 ? m_tickets[team - 1] : 0; }

int32_t Game::createAIPlayer(const std::string&, int32_t, int32_t, const Vec3&) {
  ORKA_LOG(DTError) << "This function is outdated, look in GameServer instead.";
  return -1;
}

int32_t Game::createUnspawnedAIPlayer(const std::string&, int32_t) {
  ORKA_LOG(DTError) << "This function is outdated, look in GameServer instead.";
  return -1;
}

void Game::simulateFrame(float) {
  ORKA_LOG(DTError) << "simulateFram in Game are not in use any more, use client or Server version!";
}

void Game::killPlayer(IPlayer*) {
  ORKA_LOG(DTError) << "killPlayer in Game are not in use any more, use client or Server version!";
}

void Game::spawnPlayer(IPlayer*, int32_t) {
  ORKA_LOG(DTError) << "spawnPlayer in Game are not in use any more, use client or Server version!";
}

bool Game::spawnPlayer(int32_t playerId) {
  IPlayer* player = getPlayer(playerId);
  if (!player) return false;
  spawnPlayer(player, -1);
  return true;
}

bool Game::addArtilleryCamera(const ArtilleryCamera& camera) {
  if (camera.id < 1 || findArtilleryCamera(camera.id)) {
    ORKA_LOG(DTError) << "Artillery camera " << camera.id << " refused ("
                      << (camera.id < 1 ? "id below 1" : "already listed") << ")";
    return false;
  }
  m_artilleryCameras.push_back(camera);
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  if (local && local->getId() == camera.ownerId && g_clientHud) g_clientHud->callForArtillery();
  return true;
}

bool Game::removeArtilleryCamera(int32_t id) {
  for (auto it = m_artilleryCameras.begin(); it != m_artilleryCameras.end(); ++it) {
    if (it->id != id) continue;
    m_artilleryCameras.erase(it);
    if (m_artilleryCameraChoice == id) m_artilleryCameraChoice = -1;
    return true;
  }
  return false;
}

Game::ArtilleryCamera* Game::findArtilleryCamera(int32_t id) {
  for (ArtilleryCamera& camera : m_artilleryCameras)
    if (camera.id == id) return &camera;
  return nullptr;
}

IPlayer* Game::setSpawnGroup(IPlayer* player, int32_t group) {
  if (KsPlayer* own = asKsPlayer(player)) own->setSpawnGroup(group);
  return player;
}

bool Game::spawnTemplateName(int32_t playerId, const std::string& name) {
  KsPlayer* player = asKsPlayer(getPlayer(playerId));
  if (!player) return false;
  player->setSoldierTemplateName(name);
  return true;
}

void Game::setKit(int32_t team, int32_t kitIndex, const std::string& templateName) {
  // In 32-bit arithmetic, wrapping as the key always did.
  const auto key = static_cast<int32_t>(static_cast<uint32_t>(team) * 256u + static_cast<uint32_t>(kitIndex));
  m_kitTable.emplace(key, templateName);
}

// The soldier's AI component knows the AI's kit templates; the no-kit type has none.
void Game::fillAiKitTemplate(int32_t kitType, AIComponent* ai) {
  constexpr int32_t c_noKit = 6;
  if (ai && kitType != c_noKit) ai->fillKitTemplate(kitType);
}

std::string Game::getVersionString() { return formatString("v%d.%d%d", 1, 4, 5); }

std::string Game::getVersionTitle() { return "Kestal " + getVersionString(); }

uint8_t Game::templateNameChecksum() {
  uint8_t value = 0;
  if (!g_objectTemplateManager) return value;
  for (IObjectTemplate* objectTemplate : g_objectTemplateManager->getTemplateList()) {
    for (char c : objectTemplate->getName()) {
      // Signed bytes, as the clients that compare it count them.
      value = static_cast<uint8_t>((value + static_cast<int>(static_cast<signed char>(c))) % 255);
    }
  }
  return value;
}

IGame* Game::createGameObject(ClassId classId) {
  if (g_game) {
    IGame* old = g_game;
    g_game = nullptr;  // cleared first: the old root's teardown must not find itself
    old->release();
  }
  if (!g_classManager) return nullptr;
  g_game = static_cast<IGame*>(g_classManager->createInstance(classId, IID_IGame, nullptr));
  return g_game;
}

}  // namespace orka::ks
