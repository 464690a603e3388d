#include "engine/world/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/StringUtil.h"
#include "engine/io/FileInfo.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"
#include "engine/core/Debug.h"
#include "engine/world/Camera.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplateManager.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

constexpr int32_t c_eventEntered = 2;
constexpr int32_t c_eventLeft = 3;
constexpr int32_t c_eventEnteredAfter = 4;
constexpr int32_t c_eventLeaving = 5;

IGamePlayerValues* valuesOf(IPlayer* player) { return gameValuesOf(player); }
int32_t teamOf(IPlayer* player) {
  IGamePlayerValues* v = valuesOf(player);
  return v ? v->getTeam() : 0;
}

ObjectTemplateManager* templateManager() { return static_cast<ObjectTemplateManager*>(g_objectTemplateManager.get()); }

}  // namespace

std::string quotedPlayerName(const std::string& name) {
  std::string text = "\"";
  for (char c : name) text += (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '_' : c;
  return text + "\"";
}

uint32_t Player::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

IBase* Player::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IPlayer) return static_cast<IPlayer*>(this);
  if (iid == IID_IScriptWriter) return &m_writer;
  return nullptr;
}

void Player::handleInput(const io::InputState* input, float value) {
  if (m_vehicle) m_vehicle->handleInput(input, 0.0f, value);
}

bool Player::setVehicle(IObject* object, int32_t inputId) {
  ObjectTemplateManager* manager = templateManager();
  IObject* found = manager ? manager->findPartWithInterface(object, IID_IEnterable, static_cast<uint8_t>(inputId))
                           : nullptr;
  auto* part = found ? static_cast<IEnterable*>(found->queryInterface(IID_IEnterable)) : nullptr;
  if (!part) return false;
  if (m_entered) {
    if (m_entered->getOccupant() && !m_entered->leave(this)) return false;
    if (m_vehicle) {
      m_vehicle->handleEvent(c_eventLeaving, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(this)));
      m_vehicle->handleEvent(c_eventLeft, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(this)));
    }
  }
  uint8_t newInputId = static_cast<uint8_t>(m_inputId);
  if (!part->enter(this, newInputId)) return false;
  m_inputId = static_cast<int8_t>(newInputId);
  m_entered = part;
  m_vehicle = getRootParent(found);
  IObject* cameraPart = manager->findPartWithInterface(m_vehicle, IID_ICamera, static_cast<uint8_t>(m_inputId));
  m_camera = cameraPart ? static_cast<ICamera*>(cameraPart->queryInterface(IID_ICamera)) : nullptr;
  m_vehicle->handleEvent(c_eventEntered, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(this)));
  m_vehicle->handleEvent(c_eventEnteredAfter, reinterpret_cast<intptr_t>(static_cast<IPlayer*>(this)));
  return true;
}

bool Player::writeScript(io::IBasicStream* out) {
  std::string className = g_playerManager ? g_playerManager->getPlayerClassName(getClassId()) : "UnknownPlayerClass";
  std::string text = "Player.create " + className + " " + quotedPlayerName(m_name) + "\n";
  if (testAttributes(c_isAi)) text += "Player.isAi 1\n";
  if (testAttributes(c_isNetwork)) text += "Player.isNetwork 1\n";
  return out && out->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

uint32_t PlayerManager::release() {
  int32_t count = --m_refCount;
  if (count == 0) delete this;
  return static_cast<uint32_t>(count);
}

IBase* PlayerManager::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IPlayerManager ? this : nullptr;
}

void PlayerManager::addName(const std::string& name, IPlayer* player) {
  if (!findPlayerByName(name)) m_names.emplace_front(name, player);
}

bool PlayerManager::removeName(const std::string& name) {
  for (auto it = m_names.begin(); it != m_names.end(); ++it)
    if (equalsNoCase(it->first, name)) {
      m_names.erase(it);
      return true;
    }
  return false;
}

void PlayerManager::addPlayer(IPlayer* player) {
  if (!player) return;
  m_players.push_back(player);
  m_byId.emplace(player->getId(), player);
  addName(player->getName(), player);
  setActivePlayer(player);
}

void PlayerManager::removePlayer(IPlayer* player) {
  if (!player) return;
  // Only the entries that hold this player go; another player under the same name or id stays.
  for (auto it = m_names.begin(); it != m_names.end(); ++it)
    if (it->second == player && equalsNoCase(it->first, player->getName())) {
      m_names.erase(it);
      break;
    }
  std::erase(m_players, player);
  auto id = m_byId.find(player->getId());
  if (id != m_byId.end() && id->second == player) m_byId.erase(id);
  setActivePlayer(nullptr);
  if (m_localPlayer == player || m_players.empty()) m_localPlayer = nullptr;
}

IPlayer* PlayerManager::findPlayerByName(const std::string& name) {
  for (const auto& [entry, player] : m_names)
    if (equalsNoCase(entry, name)) return player;
  return nullptr;
}

IPlayer* PlayerManager::getPlayerById(int32_t id) {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : it->second;
}

IPlayer* PlayerManager::getNextPlayer(int32_t id) {
  auto it = m_byId.find(id);
  if (it == m_byId.end()) return nullptr;
  ++it;
  return it == m_byId.end() ? m_byId.begin()->second : it->second;
}

const std::vector<IPlayer*>& PlayerManager::getSortedPlayers() {
  m_sorted.clear();
  while (m_sorted.size() < m_players.size()) {
    int32_t bestScore = -999999, bestKills = -999999, bestDeaths = 999999;
    double bestTime = 999999.0;
    IPlayer* best = nullptr;
    for (IPlayer* p : m_players) {
      if (std::find(m_sorted.begin(), m_sorted.end(), p) != m_sorted.end()) continue;
      IGamePlayerValues* v = valuesOf(p);
      int32_t score = v ? v->getScore() : 0, kills = v ? v->getKills() : 0, deaths = v ? v->getDeaths() : 0;
      double time = v ? v->getTimeStamp() : 0.0;
      bool better = score > bestScore || (score == bestScore && kills > bestKills) ||
                    (score == bestScore && kills == bestKills && deaths < bestDeaths) ||
                    (score == bestScore && kills == bestKills && deaths == bestDeaths && time > bestTime);
      if (better) {
        best = p;
        bestScore = score;
        bestKills = kills;
        bestDeaths = deaths;
        bestTime = time;
      }
    }
    if (!best) break;
    m_sorted.push_back(best);
  }
  return m_sorted;
}

void PlayerManager::sendMessageToPlayer(uint32_t a, int32_t index, uint32_t b) {
  for (IPlayer* p : m_players)
    if (p->getIndex() == index) p->handleMessage(a, b);
}

void PlayerManager::listPlayerClasses(std::vector<std::pair<ClassId, std::string>>& out) {
  for (const auto& entry : m_classNames) out.push_back(entry);
}

std::string PlayerManager::getPlayerClassName(ClassId classId) {
  auto it = m_classNames.find(classId);
  return it == m_classNames.end() ? "UnknownPlayerClass" : it->second;
}

IPlayer* PlayerManager::createPlayerOfClassName(const std::string& className, const std::string& name, int32_t id) {
  for (const auto& [classId, registered] : m_classNames)
    if (registered.size() >= className.size() && equalsNoCase(registered.substr(0, className.size()), className))
      return createPlayer(classId, name, id);
  return nullptr;
}

IPlayer* PlayerManager::createPlayer(ClassId classId, const std::string& chosen, int32_t id) {
  const std::string name = playerNameWithoutControls(chosen);
  if (id < 0) {
    id = 0;
    while (getPlayerById(id)) ++id;
  } else if (getPlayerById(id)) {
    return nullptr;
  }
  if (findPlayerByName(name)) {
    setActivePlayer(nullptr);
    return nullptr;
  }
  auto* player =
      g_classManager ? static_cast<IPlayer*>(g_classManager->createInstance(classId, IID_IPlayer, nullptr)) : nullptr;
  if (!player) {
    setActivePlayer(nullptr);
    return nullptr;
  }
  player->setName(name);
  player->setId(id);
  addPlayer(player);
  return player;
}

bool PlayerManager::savePlayers(const std::string& fileName) {
  io::StreamHolder file;
  if (!file.open(fileName, io::FCCreateAlways, io::FAWrite, 0)) return false;
  for (IPlayer* p : m_players)
    if (auto* writer = static_cast<IScriptWriter*>(p->queryInterface(IID_IScriptWriter)))
      if (!writer->writeScript(file.get())) return false;
  return true;
}

int32_t PlayerManager::countPlayersOfTeam(int32_t team) {
  int32_t count = 0;
  for (IPlayer* p : m_players) count += teamOf(p) == team;
  return count;
}

int32_t PlayerManager::chooseTeamForNewPlayer(float ratio1, float ratio2) {
  float count1 = static_cast<float>(countPlayersOfTeam(1)), count2 = static_cast<float>(countPlayersOfTeam(2));
  float total = count1 + count2;
  float target1 = ratio1 / (ratio1 + ratio2), target2 = ratio2 / (ratio1 + ratio2);
  if (total > 0) {
    float dev1 = count1 / total - target1, dev2 = count2 / total - target2;
    if (dev1 > dev2) return 2;
    if (dev1 < dev2) return 1;
  }
  float with1 = std::fabs((count1 + 1) / (total + 1) - target1 - (count2 / (total + 1) - target2));
  float with2 = std::fabs(count1 / (total + 1) - target1 - ((count2 + 1) / (total + 1) - target2));
  if (with1 > with2) return 2;
  if (with1 < with2) return 1;
  return 1 + (std::rand() & 1);
}

bool PlayerManager::parkPlayer(int32_t id) {
  IPlayer* player = getPlayerById(id);
  if (!player) return false;
  auto listed = std::find(m_players.begin(), m_players.end(), player);
  if (listed == m_players.end()) return false;
  m_players.erase(listed);
  m_byId.erase(id);
  if (m_localPlayer == player) m_localPlayer = nullptr;
  return m_parked.emplace(id, player).second;
}

bool PlayerManager::unparkPlayer(int32_t id) {
  auto it = m_parked.find(id);
  if (it == m_parked.end()) return false;
  IPlayer* player = it->second;
  m_players.push_back(player);
  m_byId.emplace(player->getId(), player);
  m_parked.erase(it);
  if (!player->isRemote() && !player->isBot()) m_localPlayer = player;
  return true;
}

bool PlayerManager::renamePlayer(IPlayer* player, const std::string& chosen) {
  const std::string name = playerNameWithoutControls(chosen);
  if (!player || findPlayerByName(name)) return false;
  if (!removeName(player->getName())) return false;
  player->setName(name);
  addName(name, player);
  return true;
}

int32_t PlayerManager::countHumanPlayers() {
  int32_t count = 0;
  for (IPlayer* p : m_players) count += !p->isBot();
  return count;
}

int32_t PlayerManager::countHumanPlayersOfTeam(int32_t team) {
  int32_t count = 0;
  for (IPlayer* p : m_players) count += !p->isBot() && teamOf(p) == team;
  return count;
}

void PlayerModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_PlayerManager, "orka.tes2.world.PlayerManager.Standard", &createObject<PlayerManager>});
  list.push_back({CLSID_Player, "orka.tes2.world.Player.Standard", &createObject<Player>});
}

bool PlayerModule::init() {
  if (g_playerManager) g_playerManager->registerPlayerClass(CLSID_Player, "Player");
  return true;
}

IModule* createPlayerModule() { return new PlayerModule(); }

namespace {

IPlayer* active() { return g_playerManager ? g_playerManager->getActivePlayer() : nullptr; }
bool hasActive() { return active() != nullptr; }
bool hasManager() { return g_playerManager != nullptr; }

ConsoleObject s_player("Player", c_fullAccess);

ConsoleFunction s_create(worldCommandBatch(), "create", CKMethod, "IPlayer*", {"std::string", "std::string"}, 2, 2,
                         [](ConsoleFunction& c) {
                           c.setResultText(writePlayerReference(
                               g_playerManager->createPlayerOfClassName(c.argText(0), c.argText(1), -1)));
                         },
                         &hasManager);
ConsoleFunction s_active(
    worldCommandBatch(), "active", CKProperty, "IPlayer*",
    [](ConsoleFunction& c) { c.setResultText(writePlayerReference(active())); },
    [](ConsoleFunction& c) { g_playerManager->setActivePlayer(readPlayerReference(c.argText(0))); }, &hasManager);
ConsoleFunction s_listPlayerClasses(worldCommandBatch(), "listPlayerClasses", CKMethod, "std::string", {}, 0, 0,
                                    [](ConsoleFunction& c) {
                                      std::vector<std::pair<ClassId, std::string>> classes;
                                      g_playerManager->listPlayerClasses(classes);
                                      std::string text;
                                      for (const auto& entry : classes) text += entry.second + "\n";
                                      c.setResultText(text);
                                    },
                                    &hasManager);
ConsoleFunction s_list(worldCommandBatch(), "list", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& c) {
                         std::string text;
                         for (IPlayer* p : g_playerManager->getPlayerList()) text += p->getName() + "\n";
                         c.setResultText(text);
                       },
                       &hasManager);
ConsoleFunction s_saveAll(worldCommandBatch(), "saveAll", CKMethod, "bool", {"std::string"}, 0, 1,
                          [](ConsoleFunction& c) {
                            std::string file = c.argumentCount() ? c.argText(0) : std::string("level/players.con");
                            if (!io::isPathInsideGameTree(file)) {
                              ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")
                                  << "Player.saveAll refused a path outside the game folders: " << file;
                              c.setResultBool(false);
                              return;
                            }
                            c.setResultBool(g_playerManager->savePlayers(file));
                          },
                          &hasManager);
ConsoleFunction s_isAi(
    worldCommandBatch(), "isAi", CKProperty, "bool", [](ConsoleFunction& c) { c.setResultBool(active()->testAttributes(c_isAi)); },
    [](ConsoleFunction& c) { active()->setAttributes(c.argBool(0) ? c_isAi : PlayerAttributes{0, c_isAi.set}); },
    &hasActive, true);
ConsoleFunction s_isNetwork(
    worldCommandBatch(), "isNetwork", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(active()->testAttributes(c_isNetwork)); },
    [](ConsoleFunction& c) {
      active()->setAttributes(c.argBool(0) ? c_isNetwork : PlayerAttributes{0, c_isNetwork.set});
    },
    &hasActive, true);
ConsoleFunction s_vehicle(
    worldCommandBatch(), "vehicle", CKProperty, "IObject*",
    [](ConsoleFunction& c) { c.setResultText(writeObjectReference(active()->getVehicle())); },
    [](ConsoleFunction& c) { active()->setVehicle(readObjectReference(c.argText(0)), -1); }, &hasActive, true);
ConsoleFunction s_setVehicleWithInputId(worldCommandBatch(), "setVehicleWithInputId", CKMethod, "bool",
                                        {"IObject*", "int"}, 2, 2,
                                        [](ConsoleFunction& c) {
                                          c.setResultBool(
                                              active()->setVehicle(readObjectReference(c.argText(0)), c.argInt(1)));
                                        },
                                        &hasActive, true);
ConsoleFunction s_name(worldCommandBatch(), "name", CKReadOnlyProperty, "std::string", {}, 0, 0,
                       [](ConsoleFunction& c) { c.setResultText(active()->getName()); }, &hasActive, true);

}  // namespace

}  // namespace orka::tes2::world
