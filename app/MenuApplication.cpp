#include "app/MenuApplication.h"

#include <tuple>
#include <vector>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/SocketSystem.h"
#include "platform/input/InputHub.h"
#include "platform/window/Window.h"
#include "engine/rend/IRenderer.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/IGameServer.h"
#include "engine/world/INetworkGame.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/SimpleObject.h"
#include "game/module/WorldSize.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"
#include "game/templates/KsSoldierTemplate.h"
#include "menus/KsMenu.h"
#include "menus/SinglePlayerPage.h"

namespace orka::ks {

namespace {

// At 1000 and above the menu shows the version title rather than a test build's number.
constexpr int32_t c_releaseBuild = 1450;

bool runMainConsole(const std::string& path) {
  tes2::io::OldConsole* console = tes2::io::getMainConsole();
  if (!console) return false;
  std::string output;
  return console->runPath(path, std::vector<std::string>(8), output);
}

tes2::world::IPlayer* findPlayer(int32_t playerId) {
  return tes2::world::g_game ? tes2::world::g_game->getPlayer(playerId) : nullptr;
}

}  // namespace

// ---- SetupMenuApplication ----

void SetupMenuApplication::setQuitRequest() { m_setup.quitRequested = true; }
bool SetupMenuApplication::isMenuActive() { return m_setup.menuShown; }
void SetupMenuApplication::setMenuActive(bool active) { m_setup.menuShown = active; }

void SetupMenuApplication::resumeGame() { m_setup.resumeGameFromMenu(); }
void SetupMenuApplication::restartKestalexe(const std::string& options, const std::string& mod) {
  m_setup.restartKestalexe(options, mod);
}
bool SetupMenuApplication::isRestarted() { return m_setup.restart; }
int32_t SetupMenuApplication::getBuildNumber() { return c_releaseBuild; }
std::string SetupMenuApplication::getVersionTitle() { return Game::getVersionTitle(); }
std::string SetupMenuApplication::getLanguageName() { return m_setup.getLanguageName(); }
std::string SetupMenuApplication::getModPath() { return m_setup.modPath; }
std::string SetupMenuApplication::getActiveModId() { return m_setup.activeMod.name; }
std::string SetupMenuApplication::getCurrentLevelName() { return m_setup.currentLevelName; }

bool SetupMenuApplication::reconnect(const std::string& address, const std::string& password) {
  if (!address.empty()) m_setup.reconnectAddress = address;
  return m_setup.reconnect(password);
}

// The single-player page's values: the two team ratios, the spawn ticket cost
// and the bots' skill in per cent. The campaign page's launch left the
// campaign id (the side played and the save slot) and whether it begins anew.
void SetupMenuApplication::startCampaignLevel(const std::string& level, const std::string& /*levelAgain*/,
                                              const std::string& profile, const std::array<int32_t, 4>& values) {
  menus::KsMenu* host = menus::menu();
  auto* page = host ? dynamic_cast<menus::SinglePlayerPage*>(host->getPages().singlePlayer) : nullptr;
  const menus::CampaignPage* campaign = page ? page->campaign() : nullptr;
  if (!campaign) {
    ORKA_LOG_AT(tes2::DTWarning, __FILE__, __LINE__, "")
        << "No campaign page: " << level << " starts as a single-player level";
    startSinglePlayerLevel(level, profile, values);
    return;
  }
  const int32_t id = campaign->getCampaignId();
  const float botSkill = static_cast<float>(values[3]) / 100.0f;
  if (campaign->isNewCampaign()) {
    m_setup.setCurrentLevel(level);
    m_setup.startNewCampaign(id, id, profile, values[0], values[1], values[2], botSkill);
    return;
  }
  // The level's statistics took the record's place since the page read the
  // save: read it again for the totals, the campaign score and the mission.
  host->loadCampaignSave(profile, id, "campaign");
  m_setup.setCurrentLevel(level);
  m_setup.continueCampaign(id, profile, values[0], values[1], values[2], botSkill);
}

void SetupMenuApplication::startSinglePlayerLevel(const std::string& level, const std::string& /*profile*/,
                                                  const std::array<int32_t, 4>& values) {
  m_setup.setCurrentLevel(level);
  const int32_t team = m_setup.menu ? m_setup.menu->getSinglePlayerTeam() : 0;
  m_setup.startSinglePlayer(team, 2, values[0], values[1], values[2], static_cast<float>(values[3]) / 100.0f);
}

void SetupMenuApplication::togglePause(bool on) { m_setup.toggleGamePause(on); }
float SetupMenuApplication::getFixedStepLength() { return m_setup.stepLength; }
bool SetupMenuApplication::hasRenderer() { return tes2::gRenderer != nullptr; }
bool SetupMenuApplication::hasDisplay() { return m_setup.displayActive; }
bool SetupMenuApplication::isMoviePlaying() { return m_setup.display && !m_setup.display->movieQueue.empty(); }
std::string SetupMenuApplication::getIntroMoviePath() { return m_setup.getIntroMoviePath(m_setup.activeMod.name); }

void SetupMenuApplication::playMovie(const std::string& path) {
  if (m_setup.displayActive && m_setup.display) m_setup.display->playBink(path, 0.0f);
}
std::string SetupMenuApplication::getRentAServerUrl() { return m_setup.rentAServerUrl; }
bool SetupMenuApplication::isDedicatedServer() { return m_setup.dedicated; }

menus::MenuCharacterRing* SetupMenuApplication::getCharacterRing() {
  if (m_setup.isConsoleVisible()) return &m_ring;
  constexpr int32_t capacity = static_cast<int32_t>(std::tuple_size_v<decltype(m_ring.characters)>);
  uint8_t c = 0;
  while (m_ring.count < capacity && m_setup.keyCharacterQueue.take(c)) {
    const int32_t at = (m_ring.readPosition + m_ring.count) % capacity;
    // The window's characters are code page 1252, as the fields take them.
    const std::u16string wide = tes2::widenCodePage1252(std::string(1, static_cast<char>(c)));
    m_ring.characters[static_cast<size_t>(at)] = wide.empty() ? char16_t(c) : wide[0];
    ++m_ring.count;
  }
  return &m_ring;
}

bool SetupMenuApplication::takeEditKey(bool& home) {
  uint8_t key = 0;
  // The console takes the keys while it shows.
  if (m_setup.isConsoleVisible() || !m_setup.menuEditKeys.take(key)) return false;
  home = key == platform::VK_HOME;
  return true;
}

bool SetupMenuApplication::getWindowPointer(float& x, float& y) {
  if (!m_setup.window || !m_setup.displayActive) return false;
  void* handle = m_setup.window->getHandle();
  int px = 0, py = 0, width = 0, height = 0;
  if (!platform::getPointerInWindow(handle, px, py) || !platform::getClientSize(handle, width, height) ||
      width <= 0 || height <= 0)
    return false;
  x = static_cast<float>(px) * 800.0f / static_cast<float>(width);
  y = static_cast<float>(py) * 600.0f / static_cast<float>(height);
  return true;
}

void SetupMenuApplication::setMenuPointerShown(bool shown) { platform::setDesktopPointerFree(shown); }

std::string SetupMenuApplication::getReadableSettingsFile(const std::string& name) {
  return m_setup.getReadableSettingsFile(name);
}
std::string SetupMenuApplication::getWritableSettingsFile(const std::string& name) {
  return m_setup.getWritableSettingsFile(name);
}
std::string SetupMenuApplication::findWritableSettingsFolder() { return m_setup.findWritableSettingsFolder(); }
bool SetupMenuApplication::runScript(const std::string& path) { return runMainConsole(path); }
void SetupMenuApplication::printToConsole(const std::string& text) { m_setup.printConsole(text); }

bool SetupMenuApplication::pauseMessageRequested() { return m_setup.pauseMessageShown; }
void SetupMenuApplication::setChatInputActive(bool on) { m_setup.chatActive = on; }

void SetupMenuApplication::addTypedCharacters(const std::u16string& typed) {
  constexpr int32_t capacity = static_cast<int32_t>(std::tuple_size_v<decltype(m_ring.characters)>);
  for (char16_t c : typed) {
    if (m_ring.count >= capacity) break;
    const int32_t at = (m_ring.readPosition + m_ring.count) % capacity;
    m_ring.characters[static_cast<size_t>(at)] = c;
    ++m_ring.count;
  }
}

// ---- SetupHostApplication ----

// The host page's file stays the settings file of this process: a listen
// server's own saves (a new map, the console) go to it too.
ServerSettings SetupHostApplication::readServerSettings(const std::string& file) {
  // A profile that never hosted starts from the game's own settings, read
  // and left as they are; its own file is written at its first host.
  const std::string own = m_setup.getReadableSettingsFile("Settings/" + file);
  if (!(tes2::io::g_fileManager && tes2::io::g_fileManager->exists(own))) {
    m_setup.serverSettingsFile = "ServerSettings.con";
    ServerSettings seed = m_setup.loadServerSettings();
    m_setup.serverSettingsFile = file;
    return seed;
  }
  m_setup.serverSettingsFile = file;
  return m_setup.loadServerSettings();
}
void SetupHostApplication::saveServerSettings(const ServerSettings& settings, const std::string& file) {
  m_setup.serverSettingsFile = file;
  m_setup.serverSettings = settings;
  m_setup.saveServerSettings(settings);
}
bool SetupHostApplication::gamePortFree(const std::string& address, int32_t port) {
  tes2::net::SocketSystem* sockets = tes2::io::g_socketFactory;
  // Without the socket layer the server's own start reports the failure.
  if (!sockets || !sockets->startup()) return true;
  const bool free = sockets->createBound(address + ":" + std::to_string(port), false) != nullptr;
  sockets->cleanup();
  return free;
}
void SetupHostApplication::clearMapList() { m_setup.mapList.clear(); }
void SetupHostApplication::addToMapList(const std::string& levelFolder) { m_setup.mapList.push_back(levelFolder); }
void SetupHostApplication::saveMapList(const std::string& currentLevel) { m_setup.saveMapList(currentLevel); }
std::string SetupHostApplication::mapListFile() { return m_setup.mapListFile(); }
void SetupHostApplication::setCurrentLevel(const std::string& levelFolder) { m_setup.setCurrentLevel(levelFolder); }
std::string SetupHostApplication::getCurrentLevelName() { return m_setup.currentLevelName; }
std::string SetupHostApplication::getNextLevelName(bool wrap) { return m_setup.getNextLevelName(wrap); }
std::string SetupHostApplication::getReadableSettingsFile(const std::string& name) {
  return m_setup.getReadableSettingsFile(name);
}
void SetupHostApplication::runScript(const std::string& path) { runMainConsole(path); }
// The restart carries the choice; this process stays a client until then.
void SetupHostApplication::setDedicated(bool dedicated) {
  m_setup.hostAsDedicated = dedicated;
  m_setup.serverSettings.dedicated = dedicated;
}
void SetupHostApplication::setServerGamePlayMode(int32_t mode) { m_setup.setServerGamePlayMode(mode); }
bool SetupHostApplication::gameExists() { return tes2::world::g_game != nullptr; }
void SetupHostApplication::restartKestalexe(const std::string& options, const std::string& mod) {
  m_setup.restartKestalexe(options, mod);
}
void SetupHostApplication::startServer(int32_t maxPlayers, int32_t scoreLimit, int32_t gameTime, float gameStartDelay,
                                       float roundStartDelay, float soldierFriendlyFire, float vehicleFriendlyFire,
                                       float ticketRatio, float attackerTicketRatio, int32_t numberOfRounds,
                                       int32_t spawnTime, const std::string& password, bool freeCamera) {
  m_setup.startServer(m_setup.serverSettings, maxPlayers, scoreLimit, gameTime, gameStartDelay, roundStartDelay,
                      soldierFriendlyFire, vehicleFriendlyFire, ticketRatio, attackerTicketRatio, numberOfRounds,
                      spawnTime, password, freeCamera);
}
void SetupHostApplication::setMenuActive(bool active) { m_setup.menuShown = active; }

// ---- SetupMenuGame ----

bool SetupMenuGame::gameExists() { return tes2::world::g_game != nullptr; }

void SetupMenuGame::setConnectionType(int32_t type) {
  using namespace tes2::world;
  if (auto* network = g_game ? tes2::queryAs<INetworkGame>(g_game, IID_INetworkGame) : nullptr)
    network->setConnectionType(type);
}

bool SetupMenuGame::isNetworkGame() {
  using namespace tes2::world;
  return g_game && tes2::queryAs<INetworkGame>(g_game, IID_INetworkGame) != nullptr;
}

void SetupMenuGame::renameLocalPlayer(const std::string& name) {
  using namespace tes2::world;
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  if (local && isGameServer()) g_game->changePlayerName(local->getId(), name);
}

bool SetupMenuGame::isGameServer() {
  using namespace tes2::world;
  return g_game && tes2::queryAs<IGameServer>(g_game, IID_IGameServer) != nullptr;
}

void SetupMenuGame::disconnectClient(int32_t reason) {
  using namespace tes2::world;
  if (auto* client = g_game ? tes2::queryAs<IGameClient>(g_game, IID_IGameClient) : nullptr) client->disconnect(reason);
}

bool SetupMenuGame::hasLocalPlayer() {
  Setup* setup = app();
  return setup && !setup->localPlayerIds.empty() && findPlayer(setup->localPlayerIds.front()) != nullptr;
}

std::string SetupMenuGame::getCurrentLevelFolder() {
  Setup* setup = app();
  return setup ? setup->gameLevelPath : std::string();
}

bool SetupMenuGame::playerExists(int32_t playerId) { return findPlayer(playerId) != nullptr; }

std::string SetupMenuGame::getPlayerName(int32_t playerId) {
  tes2::world::IPlayer* player = findPlayer(playerId);
  return player ? player->getName() : std::string();
}

void SetupMenuGame::clearCameraTarget() {
  if (auto* game = dynamic_cast<Game*>(tes2::world::g_game.get())) game->setArtilleryCameraChoice(-1);
}

int32_t SetupMenuGame::getLocalPlayerTeam() {
  using namespace tes2::world;
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  auto* values = gameValuesOf(local);
  return values ? values->getTeam() : 0;
}

void SetupMenuGame::reloadInGamePlayerSounds(const std::function<void(int32_t team)>& before) {
  if (!tes2::world::g_playerManager) return;
  for (tes2::world::IPlayer* p : tes2::world::g_playerManager->getPlayerList()) {
    KsPlayer* player = asKsPlayer(p);
    auto* soldier = dynamic_cast<tes2::world::SimpleObjectImpl*>(findSoldierObject(player));
    if (!player || !soldier) continue;
    before(player->getTeam());
    soldier->reloadSounds();
  }
}

bool SetupMenuGame::getTemplateVoiceLanguage(const std::string& templateName, std::string& language) {
  using namespace tes2::world;
  auto* soldier = g_objectTemplateManager
                      ? dynamic_cast<KsSoldierTemplate*>(g_objectTemplateManager->findTemplate(templateName))
                      : nullptr;
  if (!soldier) return false;
  language = soldier->getRadioLanguage();
  return true;
}

std::string SetupMenuGame::getTeamSkin(int32_t team) {
  return tes2::world::g_game ? tes2::world::g_game->getTeamSkin(team) : std::string();
}

bool SetupMenuGame::getSkinPictures(const std::string& templateName, menus::SkinPictures& pictures) {
  using namespace tes2::world;
  auto* soldier = g_objectTemplateManager
                      ? dynamic_cast<KsSoldierTemplate*>(g_objectTemplateManager->findTemplate(templateName))
                      : nullptr;
  if (!soldier) return false;
  pictures = {soldier->getMinimapIcon(), soldier->getControlPointIcon(), soldier->getTicketIcon(),
              soldier->getTeamFlagIcon()};
  return true;
}

int32_t SetupMenuGame::findTemplateId(const std::string& name) {
  using namespace tes2::world;
  IObjectTemplate* found = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(name) : nullptr;
  return found ? found->getId() : -1;
}

// ---- SetupJoinApplication ----

bool SetupJoinApplication::gameExists() { return tes2::world::g_game != nullptr; }
void SetupJoinApplication::clearDedicated() { m_setup.dedicated = false; }
std::string SetupJoinApplication::findInstalledMod(const std::string& name) {
  return m_setup.isModInstalled(name) ? m_setup.findModInfo(name).name : std::string("Kestal");
}
std::string SetupJoinApplication::getModId() { return m_setup.activeMod.name; }
bool SetupJoinApplication::isExpansionMod(const std::string& mod) {
  return tes2::equalsNoCase(mod, "Tellun1") || tes2::equalsNoCase(mod, "Tellun2");
}
std::string SetupJoinApplication::getReconnectPassword() { return m_setup.reconnectPassword; }
bool SetupJoinApplication::startClient(const std::string& address, const std::string& playerName, int32_t flags,
                                       const std::string& password) {
  return m_setup.startClient(address, playerName, flags, password);
}
void SetupJoinApplication::setConnectionType(int32_t type) { SetupMenuGame().setConnectionType(type); }
void SetupJoinApplication::setReturnToMenu(bool on) { m_setup.menuShown = on; }
void SetupJoinApplication::resetInputSampler() { m_setup.resetInputSampler(); }

// ---- the chat box and the buddy list ----

void SetupMenuGame::sendChat(const std::string& text, bool team) {
  using namespace tes2::world;
  auto* client = g_game ? tes2::queryAs<IGameClient>(g_game, IID_IGameClient) : nullptr;
  if (!client) return;
  if (team)
    client->sayTeam(text);
  else
    client->sayAll(text);
}

bool SetupMenuGame::isGameClient() {
  using namespace tes2::world;
  return g_game && tes2::queryAs<IGameClient>(g_game, IID_IGameClient) != nullptr;
}

void SetupMenuGame::broadcastChat(int32_t playerId, const std::string& text, bool teamOnly) {
  using namespace tes2::world;
  if (auto* server = g_game ? tes2::queryAs<IGameServer>(g_game, IID_IGameServer) : nullptr)
    server->broadcastChat(playerId, text, teamOnly);
}

int32_t SetupMenuGame::getLocalPlayerId() {
  using namespace tes2::world;
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  return local ? local->getId() : -1;
}

bool SetupMenuGame::isComputerPlayer(int32_t playerId) {
  tes2::world::IPlayer* player = findPlayer(playerId);
  return player && (player->isBot() || player->testAttributes(tes2::world::c_isAi));
}

int32_t SetupMenuGame::findPlayerByName(const std::string& name) {
  using namespace tes2::world;
  IPlayer* player = g_playerManager ? g_playerManager->findPlayerByName(name) : nullptr;
  return player ? player->getId() : -1;
}

}  // namespace orka::ks

namespace orka::ks {

void SetupMenuGame::getWorldExtent(float& x, float& z) { x = z = g_worldSize; }

bool SetupMenuGame::getActiveCombatArea(float& x0, float& z0, float& width, float& depth) {
  if (!tes2::world::g_game || !tes2::world::g_game->getUseActiveCombatArea()) return false;
  int32_t ax = 0, az = 0, aw = 0, ad = 0;
  tes2::world::g_game->getActiveCombatArea(ax, az, aw, ad);
  x0 = static_cast<float>(ax), z0 = static_cast<float>(az);
  width = static_cast<float>(aw), depth = static_cast<float>(ad);
  return true;
}

}  // namespace orka::ks
