// The beginning of every game: the single-player, campaign and server starts,
// start-up's second stage with its menu set-up, and the threaded input.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "ai/bot/core/IAISettingsConfig.h"
#include "app/AppHosts.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "app/SinglePlayerHosts.h"
#include "engine/core/Debug.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IBase.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetStatus.h"
#include "engine/rend/ITextureManager.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplateManager.h"
#include "engine/world/IPlayer.h"
#include "game/log/EventLog.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/root/Game.h"

namespace orka::ks {

namespace {

using namespace tes2;

constexpr int32_t c_singlePlayerPort = 14567;
constexpr const char* c_defaultControlMap = "defaultPlayerInputControlMap";

bool runConsoleScript(const std::string& path) {
  io::OldConsole* console = io::getMainConsole();
  if (!console) return false;
  std::string output;
  return console->runPath(path, std::vector<std::string>(8), output);
}

world::IGameServer* gameServer() {
  return world::g_game ? queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer) : nullptr;
}

void refreshTerrainSampling() {
  if (world::g_objectManager) world::g_objectManager->refreshTerrainSampling();
}

void setAiCpuShare(float percent) {
  if (!world::g_aiMain) return;
  double share = percent / 100.0;
  world::g_aiMain->setTimeShare(share);
}

void setBotSkill(float skill) {
  if (ai::IAISettingsConfig* settings = ai::IAISettingsConfig::instance()) settings->setBotSkill(skill);
}

// Creates the game object of that class and resets it; null when either fails.
world::IGame* createResetGame(ClassId classId) {
  world::IGame* game = Game::createGameObject(classId);
  return game && game->init() ? game : nullptr;
}

float percentOf(int32_t value) { return static_cast<float>(value) / 100.0f; }

}  // namespace

bool Setup::start() {
  if (dedicated) ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Dedicated server started";
  if (!display->createFont()) return false;
  // Without a device the game runs silent.
  scriptPreprocessor = &sound::ScriptPreprocessor::instance();
  sound.objectSounds = !dedicated;
  const bool soundStarted = sound.start(window, scriptPreprocessor, !dedicated);
  if (!setupSettingsFolders()) return false;
  if (soundStarted) sound.configure();
  io::initSystemTime();
  timeOriginCounter = readPerformanceCounter();
  timeOriginFrequency = getCounterFrequency();
  setUpMenus();
  if (menu) menu->completeSetUp();
  if (generateMapListForCrcContent) writeMapListForCrcContent();

  if (!world::g_game && (dedicated || !displayActive)) {
    startServerFromSettings();
    return true;
  }

  if (gameRunning) return true;
  if (!useMenu) {
    if (menu) startSinglePlayer(0, 1, 1, 1, 1, 0.5f);
    return true;
  }
  handleStartupRequests();
  return true;
}

// An orderly exit code would tell a supervisor the server ran and ended.
// A plain log line: the error report's block says nothing an operator needs.
void Setup::serverNotStarted(int status, const std::string& why) {
  ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Couldn't start the server: " << why;
  if (session.exitProcess) {
    session.exitProcess(status);
    return;
  }
  // The program ends through its shutdown, so the game's files and sockets close in order.
  exitStatus = status;
  quitRequested = true;
  quitWithoutEndScript = true;
}

void Setup::startServerFromSettings() {
  // Clients number the templates as a new process does: the next level made
  // in this process starts its ids where the first one did.
  if (auto* templates = dynamic_cast<world::ObjectTemplateManager*>(world::g_objectTemplateManager.get())) {
    if (levelTemplateIdBase < 0) levelTemplateIdBase = templates->nextTemplateId();
    else templates->setNextTemplateId(levelTemplateIdBase);
  }
  loadServerSettings();
  // The list is read whole again for each level a server runs.
  mapList.clear();
  runConsoleScript(getReadableSettingsFile(mapListFile()));
  if (!pickLoadableLevel()) return;
  saveMapList(getNextLevelName(true));
  openEventLog();
  if (menu) {
    menu->reloadServerSettings(serverSettings);
    menu->setLevelName(currentLevelName);
  }
  const ServerSettings& s = serverSettings;
  startServer(serverSettings, s.maxPlayers, s.scoreLimit, s.gameTime, static_cast<float>(s.gameStartDelay),
              static_cast<float>(s.roundStartDelay), percentOf(s.soldierFriendlyFire),
              percentOf(s.vehicleFriendlyFire), percentOf(s.ticketRatio), percentOf(s.objectiveAttackerTicketsMod),
              s.numberOfRounds, s.spawnTime, s.password, s.freeCamera);
}

IKsMenu* Setup::pagedMenu() { return menu && menu->hasPages() ? menu.get() : nullptr; }

bool Setup::setUpMenus() {
  if (!useMenu) {
    if (menu) menu->loadSoundPatches();
    menuShown = false;
    return true;
  }
  // A menu without pages shows nothing, so the screen stays the game's.
  menuShown = !menu || menu->hasPages();
  if (!menu) return true;
  menu->loadMenuFiles(restart ? 6 : 7);
  menu->loadSoundPatches();
  menu->openMusicStreams();
  if (restart && goToInterface == -1) {
    menu->setCameBackFromRestart(true);
    menu->playMenuMusic(2);
  } else {
    menu->playMenuMusic(1);
  }
  return true;
}

void Setup::openEventLog() {
  std::tm when{};
  if (localTimeSource) {
    when = localTimeSource();
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &when);
  }
  if (g_eventLog == eventLog.get()) g_eventLog = nullptr;
  eventLog.reset(startEventLog(this, modPath, when));
  if (eventLog) g_eventLog = eventLog.get();
}

bool Setup::createThreadedInput() {
  const int wanted = dedicated ? 2 : 63;
  // Without a window no focus can come: a dedicated server or the null renderer does not wait for one.
  const bool focusCanCome = window && displayActive && !dedicated;
  auto waitForFocus = [&]() {
    pumpMessages();
    while (focusCanCome && !display->hasFocus()) {
      if (quitRequested) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pumpMessages();
    }
    return !quitRequested;
  };
  if (!waitForFocus()) return false;
  io::IInputDeviceManager* devices = io::g_inputDeviceManager;
  auto initDevices = [&]() {
    int mask = wanted;
    if (!devices) return 0;
    devices->init(mask);
    return mask;
  };
  int mask = initDevices();
  for (int retry = 0; mask == 0 && retry < 5; ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!waitForFocus()) return false;
    mask = initDevices();
  }
  if (mask == 0) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No input device could be obtained";
    return false;
  }
  inputSampler = std::make_unique<io::InputSampler>(30.0f, 1024);
  if (!inputSampler) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Failed to create mThreadedInput";
    return false;
  }
  // Nobody plays at a dedicated server: of its control maps only the game
  // map (the console key) is ever read.
  inputSampler->setUpdateReadMapsOnly(dedicated);
  stepLength = 1.0f / 30.0f;
  return true;
}

bool Setup::beginGame(const std::string& /*unused*/) {
  if (gameRunning) stopGame();
  gameRunning = true;
  if (geom::TreeRenderer* trees = geom::treeRenderer()) {
    trees->setBillboardPath("TreeMesh/Billboards");
    trees->setSwayEnable(true);
  }
  runConsoleScript("Kestal/Game/Init.con");
  return true;
}

bool Setup::startSinglePlayer(int32_t team, int32_t startKind, int32_t teamRatioA, int32_t teamRatioB,
                              int32_t spawnTicketCost, float botSkill) {
  if (gameRunning) return true;
  dedicated = false;
  if (team == 0) team = this->team;
  setBotSkill(botSkill);
  display->updateLoadCounter(true);
  beginGame("");
  gameMode = GMSingle;
  if (!createResetGame(world::CLSID_GameServer)) return false;
  const bool campaign = menu && menu->isCampaignPlayed();
  if (world::IGameServer* server = gameServer()) {
    runConsoleScript("Kestal/Game/AIDefault.con");
    runConsoleScript("Kestal/Game/AIBehaviours.con");
    server->setGameLevelPath(gameLevelPath);
    world::g_game->setGamePlayMode(world::GPM_CONQUEST);
    if (team == 1) {
      server->setGameModeScript("SinglePlayerAxis.con");
    } else {
      team = 2;
      server->setGameModeScript("SinglePlayerAllied.con");
    }
    serverSettings.resetToDefaults();
    server->setDeathTicketCost(spawnTicketCost);
    server->setTicketRatio(1.0f);
    server->setTeamRatio(static_cast<float>(teamRatioA), static_cast<float>(teamRatioB));
    server->setSoldierFFRatio(1.0f);
    server->setVehicleFFRatio(1.0f);
    server->setSoldierFFRatioOnSplash(1.0f);
    server->setVehicleFFRatioOnSplash(1.0f);
    // The bot ratio: the general options' share of bots scales the players the bots fill up to.
    server->setMaxPlayersFactor((menu ? menu->getBotPercent(campaign) : 100.0f) / 100.0f);
    server->startServer("", c_singlePlayerPort, "", startKind);
    // A single-player game keeps no network listener.
    server->stopServer(0);
    setAiCpuShare(menu ? menu->getCpuPercent(campaign) : 100.0f);
  } else {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "server not started";
  }
  // Without its control map the player stays in the game, but without input.
  const bool controlled =
      createLocalPlayer(pagedMenu() ? pagedMenu()->getPlayerName() : playerName, team, c_defaultControlMap);
  ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Single-player game on " << gameLevelPath
                                              << (controlled ? "" : ", the local player without input");
  refreshTerrainSampling();
  return true;
}

void Setup::startNewCampaign(int32_t campaign, int32_t campaignNumber, const std::string& profile,
                             int32_t teamRatioA, int32_t teamRatioB, int32_t spawnTicketCost, float botSkill) {
  // The profile name becomes a folder: only a plain name may reach the file system.
  const bool plainProfile = !profile.empty() && profile != "." && profile.find("..") == std::string::npos &&
                            profile.find_first_of("/\\") == std::string::npos;
  if (plainProfile && io::g_fileManager) {
    io::g_fileManager->deleteFile(
        getReadableSettingsFile("save/" + profile + "/" + std::to_string(campaignNumber) + "/campaign.con"));
  } else if (!plainProfile) {
    ORKA_LOG_AT(DTWarning, __FILE__, __LINE__, "") << "Refused campaign profile \"" << profile << "\"";
  }
  startSinglePlayer(campaign, 2, teamRatioA, teamRatioB, spawnTicketCost, botSkill);
  if (world::IGameServer* server = gameServer()) {
    server->setCampaignId(campaignNumber);
    server->setCampaignScore(2);
    server->setCampaignLevel(1);
  }
}

void Setup::continueCampaign(int32_t campaign, const std::string& /*profile*/, int32_t teamRatioA,
                             int32_t teamRatioB, int32_t spawnTicketCost, float botSkill) {
  startSinglePlayer(campaign, 2, teamRatioA, teamRatioB, spawnTicketCost, botSkill);
  if (world::IGameServer* server = gameServer()) {
    server->setCampaignId(campaign);
    server->setCampaignScore(campaignScores);
    server->setCampaignLevel(static_cast<int32_t>(missionNr));
  }
  const CampaignStatistics* stats = menu ? menu->getCampaignStatistics() : nullptr;
  world::IPlayer* local = world::g_playerManager ? world::g_playerManager->getLocalPlayer() : nullptr;
  auto* player = dynamic_cast<KsPlayer*>(local);
  if (!stats || !player) return;
  restoreCampaignTotals(*player, *stats);
}

void Setup::startServer(ServerSettings& /*settings*/, int32_t maxPlayers, int32_t scoreLimit,
                        int32_t timeLimitMinutes, float gameStartDelay, float /*roundStartDelay*/,
                        float soldierFriendlyFire, float vehicleFriendlyFire, float ticketRatio,
                        float objectiveAttackerTicketRatio, int32_t numberOfRounds, int32_t spawnTime,
                        const std::string& password, bool freeCamera) {
  if (gameRunning) return;
  display->updateLoadCounter(true);
  if (dedicated || !displayActive) {
    effects::particlesDisabled() = true;
    if (gTextureManager) gTextureManager->setLoadingDisabled(true);
  }
  beginGame("");
  gameMode = GMServer;
  if (!createResetGame(world::CLSID_GameServer)) return;
  world::IGameServer* server = gameServer();
  if (!server) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "server not started";
    refreshTerrainSampling();
    return;
  }
  world::IGame* game = world::g_game;
  const ServerSettings& record = serverSettings;
  server->setRoundSettings(timeLimitMinutes * 60, scoreLimit, 2, maxPlayers);
  server->setGameLevelPath(gameLevelPath);
  if (menu) menu->selectLevel(currentLevelName);
  server->setMaxNameTagDistance(nameTagDistances[0], nameTagDistances[1]);
  server->setNrOfRounds(numberOfRounds);
  server->setTimeToNextWave(static_cast<float>(spawnTime));
  server->setSpawnDelay(static_cast<float>(record.spawnDelay));
  server->setSoldierFFRatio(soldierFriendlyFire);
  server->setVehicleFFRatio(vehicleFriendlyFire);
  server->setDelayBeforeStartingGame(gameStartDelay);
  server->setTicketRatio(ticketRatio);
  server->setObjectiveTicketRatio(objectiveAttackerTicketRatio);
  game->setReconnectPassword(reconnectPassword);
  server->setReconnectSlots(reconnectSlots);
  float axisRatio = static_cast<float>(record.axisTeamRatio);
  float alliedRatio = static_cast<float>(record.alliedTeamRatio);
  if (menu) menu->getHostTeamRatios(axisRatio, alliedRatio);
  server->setTeamRatio(axisRatio, alliedRatio);
  world::g_enableFreeCamera = freeCamera;

  switch (gamePlayMode) {
    case world::GPM_CTF:
      server->setGameModeScript("ctf.con");
      game->setGamePlayMode(world::GPM_CTF);
      break;
    case world::GPM_CONQUEST:
      server->setGameModeScript("conquest.con");
      game->setGamePlayMode(world::GPM_CONQUEST);
      break;
    case world::GPM_TDM:
      server->setGameModeScript("tdm.con");
      game->setGamePlayMode(world::GPM_TDM);
      break;
    case world::GPM_COOP:
      if (pagedMenu()) setBotSkill(pagedMenu()->getCoopAiSkill() / 100.0f);
      else setBotSkill(static_cast<float>(record.coopAiSkill) / 100.0f);
      runConsoleScript("Kestal/Game/AIDefault.con");
      runConsoleScript("Kestal/Game/AIBehaviours.con");
      server->setGameModeScript("coop.con");
      game->setGamePlayMode(world::GPM_COOP);
      setAiCpuShare(pagedMenu() ? pagedMenu()->getCoopCpuPercent() : static_cast<float>(record.coopCpu));
      break;
    case world::GPM_OBJECTIVEMODE:
      server->setGameModeScript("ObjectiveMode.con");
      game->setGamePlayMode(world::GPM_OBJECTIVEMODE);
      break;
    default:
      ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "The game type is not defined and is not defult(=GPM_CQ).";
      break;
  }

  loadContentCrcLists();
  if (!server->startServer(record.ip, record.serverPort, password, 0)) {
    const bool passwordRefused = password.size() > tes2::net::c_maxPasswordLength;
    serverNotStarted(c_exitServerNotStarted, passwordRefused ? "the server password is longer than " + std::to_string(tes2::net::c_maxPasswordLength) +
                                     " characters"
                               : (record.ip.empty() ? std::string("every address")
                                                    : "address \"" + record.ip + "\"") +
                                     " port " + std::to_string(record.serverPort));
    return;
  }
  ORKA_LOG_AT(DTLog, __FILE__, __LINE__, "") << "Server game on " << gameLevelPath << ", port " << record.serverPort;
  if (record.reservedSlots > 0 && !server->setReservedSlots(record.reservedPassword, record.reservedSlots)) {
    serverNotStarted(c_exitServerNotStarted, "the reserved-slot password is longer than " + std::to_string(tes2::net::c_maxPasswordLength) +
               " characters");
    return;
  }
  if (menu) {
    // The query ports listen where the game port does: on the settings'
    // address, every local one when that is empty. The game server's own
    // address (its host name's) may not be reachable from here at all.
    menu->startHosting(record.ip, record.serverPort, record.internet);
    menu->setServerAddressText(server->getServerAddressText());
  }
  server->setBandwidthChokeLimit(record.bandwidthChokeLimit);
  server->setMaxAllowedConnectionType(record.maxAllowedConnectionType);
  server->setAllowNoseCam(record.allowNoseCam);
  server->setExternalViews(record.externalViews);
  server->setMaxNameTagDistance(static_cast<float>(record.nameTagDistance),
                                static_cast<float>(record.nameTagDistanceScope));
  server->setAutoBalanceTeam(record.autoBalanceTeams);
  server->setKickBack(record.kickBack);
  server->setKickBackOnSplash(record.kickBackOnSplash);
  server->setSoldierFFRatioOnSplash(percentOf(record.soldierFriendlyFireOnSplash));
  server->setVehicleFFRatioOnSplash(percentOf(record.vehicleFriendlyFireOnSplash));
  server->setTKPunishMode(static_cast<uint8_t>(record.tkPunishMode));
  server->setCrossHairCenterPoint(record.crossHairCenterPoint);
  server->setServerHitIndication(record.hitIndication);
  runConsoleScript(getReadableSettingsFile("Settings/banlist.con"));

  if (!dedicated) {
    IKsMenu* pages = pagedMenu();
    createLocalPlayer(pages ? pages->getPlayerName() : playerName, pages ? pages->getSinglePlayerTeam() : team,
                      c_defaultControlMap);
  } else {
    showFPS = true;
  }
  menuShown = false;
  if (menu) menu->setChangeTeamPageActive(true);
  if (!localPlayerIds.empty() && menu) {
    menu->setCrossHairCenterPoint(record.crossHairCenterPoint);
    menu->setServerAddressText(server->getServerAddressText());
  }
  serverEverStarted = true;
  if (remoteConsoleConfigured && !startRemoteConsole(remoteConsoleUser, remoteConsolePassword, remoteConsolePort))
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Couldn't initialize remote console services";
  refreshTerrainSampling();
}

}  // namespace orka::ks
