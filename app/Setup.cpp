#include "app/Setup.h"
#include "app/NameTagDrawer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "app/AppHosts.h"
#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IStream.h"
#include "engine/io/OldConsole.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/net/RemoteConsoleServices.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "game/log/EventLog.h"

namespace orka::ks {

namespace {

Setup* g_app = nullptr;

// The program's options by id; the run acts on a few of them so far.
enum OptionId : int {
  OptRestart = 0,
  OptDedicated = 1,
  OptPlayerName = 8,
  OptPassword = 9,
  OptConfig = 19,
  OptGame = 20,
  OptLevel = 31,
};
const std::pair<int, const char*> c_options[] = {
    {0, "restart"},          {1, "dedicated"},        {2, "makeArchive"},
    {4, "restoreFolder"},    {5, "exeInfo"},          {6, "joinServer"},
    {7, "isInternet"},       {8, "playerName"},       {9, "password"},
    {10, "checkForAvailablePatch"}, {11, "checkForPatch"}, {12, "hostServer"},
    {13, "continueSkirmish"}, {14, "goToInterface"},  {15, "continueCampaign"},
    {16, "campaignProfile"}, {17, "campaignId"},      {18, "newCampaign"},
    {19, "config"},          {20, "game"},            {21, "reconnectPassword"},
    {22, "reconnectSlots"},  {25, "traceTerrainShadows"}, {26, "mergeTerrainShadows"},
    {27, "traceObjectShadows"}, {28, "workingFolder"}, {29, "getContentCRC"},
    {30, "gamePlayMode"},    {31, "level"},           {32, "generateMapListForCrcContent"},
    {33, "statusMonitor"},
};

const char* const c_gameModeNames[] = {"GMSingle", "GMClient", "GMServer", "GMClientServer"};

}  // namespace

Setup* app() { return g_app; }

const char* gameModeName(int32_t mode) {
  return mode >= 0 && mode < 4 ? c_gameModeNames[mode] : "GMInvalid";
}

KsGameMode gameModeFromName(const std::string& word) {
  for (int32_t i = 0; i < 4; ++i)
    if (word == c_gameModeNames[i]) return static_cast<KsGameMode>(i);
  return GMInvalid;
}

Setup::Setup() : frameTimeRing(200, 0.0f) {
  tes2::io::OldConsole* network = tes2::io::getNetworkConsole();
  consoleRunListener = std::make_unique<tes2::net::ConsoleRunService>(network);
  consoleMessageListener = std::make_unique<tes2::net::ConsoleMessageService>(network);
  consoleInfoListener = std::make_unique<tes2::net::ConsoleInfoService>(network);
  g_app = this;
  g_gameSetup = this;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  display = std::make_unique<GameDisplay>();
}

Setup::~Setup() {
  delete nameTagDrawer;
  nameTagDrawer = nullptr;
  display.reset();
  if (logFile) {
    logFile->release();
    logFile = nullptr;
  }
  // A later object must not find a pointer to this one.
  if (g_app == this) g_app = nullptr;
  if (g_gameSetup == this) g_gameSetup = nullptr;
}

void Setup::addFrameTimeToRing() {
  if (frameTimeRing.empty()) return;
  if (frameTimeRingPos < 0 || frameTimeRingPos >= static_cast<int32_t>(frameTimeRing.size())) frameTimeRingPos = 0;
  frameTimeRing[static_cast<size_t>(frameTimeRingPos)] = frameTime;
  if (++frameTimeRingPos >= static_cast<int32_t>(frameTimeRing.size())) frameTimeRingPos = 0;
}

float Setup::getAverageFps() {
  addFrameTimeToRing();
  float sum = 0.0f;
  for (float t : frameTimeRing) sum += t;
  // A ring of zeros (the first frames) has no rate rather than an infinite one.
  return sum > 0.0f ? static_cast<float>(frameTimeRing.size()) / sum : 0.0f;
}

void Setup::setVertexFogEnable(bool on) { display->vertexFogEnable = on; }
bool Setup::getVertexFogEnable() const { return display->vertexFogEnable; }
void Setup::setMipMapBias(float bias) { display->mipMapBias = bias; }
float Setup::getMipMapBias() const { return display->mipMapBias; }
void Setup::setFogStart(float value) { display->setFogStart(value); }
float Setup::getFogStart() const { return display->fogStart; }
void Setup::setFogEnd(float value) { display->setFogEnd(value); }
float Setup::getFogEnd() const { return display->fogEnd; }
bool Setup::getFullScreen() const { return display->fullScreen; }
float Setup::getViewDistance() { return display->viewDistance; }

std::string Setup::getActiveModName() { return menu ? menu->getActiveModName() : std::string(); }

bool Setup::createThreadedInput() {
  // The devices and the sampler come with the input bring-up; until then a
  // run has no input, and a step is 1/30 s.
  stepLength = 1.0f / 30.0f;
  return true;
}

bool Setup::start() {
  if (dedicated) ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << "Dedicated server started";
  display->createFont();
  // Without a device the game runs silent.
  scriptPreprocessor = &tes2::sound::ScriptPreprocessor::instance();
  if (sound.start(window, scriptPreprocessor)) sound.configure();
  handleStartupRequests();
  return true;
}

void Setup::stopGame() { gameRunning = false; }

bool Setup::run(const std::string& text) {
  commandLine = text;
  CommandLine options;
  for (const auto& [id, name] : c_options) options.addOption(id, name);
  CommandLine::Pairs pairs;
  options.parse(text, pairs);
  for (const auto& [id, value] : pairs) {
    switch (id) {
      case OptRestart: restart = value == "1"; break;
      case OptDedicated: dedicated = value == "1"; break;
      case OptPlayerName: playerName = value; break;
      case OptPassword: password = value; break;
      case OptConfig: serverSettingsFile = value; break;
      case OptGame:
        activeMod.name = value;
        modPath = "mods/" + value + "/";
        break;
      case OptLevel: commandLineLevel = value; break;
      default: break;
    }
  }
  if (init()) {
    if (start()) {
      if (frameStep) {
        while (!quitRequested) {
          flushPendingMessages();
          if (!frameStep()) break;
        }
      } else {
        // The frame loop is not part of this program yet: stop in order.
        ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << "No main loop to run: stopping";
      }
    }
    if (gameRunning) stopGame();
    if (eventLog) {
      eventLog->close();
      eventLog.reset();
    }
  }
  shutdown(1);
  return true;
}

}  // namespace orka::ks
