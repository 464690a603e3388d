#include "app/Setup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/AppHosts.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IStream.h"
#include "engine/io/OldConsole.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/net/RemoteConsoleServices.h"
#include "game/log/EventLog.h"

namespace orka::ks {

namespace {

Setup* g_app = nullptr;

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
  display.reset();
  if (logFile) {
    logFile->release();
    logFile = nullptr;
  }
  // A later object must not find a pointer to this one.
  if (g_app == this) g_app = nullptr;
  if (g_gameSetup == this) g_gameSetup = nullptr;
}

float Setup::getAverageFps() const {
  float sum = 0.0f;
  for (float t : frameTimeRing) sum += t;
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

void Setup::writeLogLine(const std::string& text) {
  if (!logFile || text.empty()) return;
  logFile->write(text.data(), static_cast<uint32_t>(text.size()));
  if (text.back() != '\n') logFile->write("\n", 1);
}

void Setup::logMessage(int level, const std::string& message) {
  if (debugCallbackDisabled && level != tes2::DTAssert && level != tes2::DTError) return;
  std::string text = message;
  if (level == tes2::DTError) text = "Error: " + message;
  else if (level == tes2::DTAssert) text = "Assert: " + message;
  else if (level == tes2::DTWarning) text = "Warning: " + message;
  if (!debugOutputOnlyToFile) {
    std::fputs(text.c_str(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
  }
  writeLogLine(text);
  if (doNotDisplayErrorWindow && (level == tes2::DTAssert || level == tes2::DTError)) {
    // Unattended runs end here instead of waiting on an error window.
    std::fflush(nullptr);
    std::_Exit(c_exitErrorWithoutWindow);
  }
}

void Setup::mountArchives(const std::string& modName) {
  // Archives of the base game and the mods come with the file issues; the
  // plain folders are read directly until then.
  (void)modName;
}

bool Setup::createThreadedInput() {
  // The devices and the sampler come with the input bring-up; until then a
  // run has no input, and a step is 1/30 s.
  stepLength = 1.0f / 30.0f;
  return true;
}

bool Setup::start() {
  if (dedicated) ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << "Dedicated server started";
  display->createFont();
  return true;
}

void Setup::stopGame() { gameRunning = false; }

bool Setup::run(const std::string& text) {
  commandLine = text;
  // The options this program knows so far: "+name value".
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() < 2 || word[0] != '+') continue;
    std::string name = word.substr(1);
    const std::string& value = words[i + 1];
    if (name == "dedicated") dedicated = value == "1";
    else if (name == "restart") restart = value == "1";
    else if (name == "game") {
      activeMod.name = value;
      modPath = "mods/" + value + "/";
    } else if (name == "config") serverSettingsFile = value;
    else if (name == "playerName") playerName = value;
    else if (name == "password") password = value;
    else if (name == "level") commandLineLevel = value;
  }
  if (init()) {
    if (start()) {
      if (frameStep) {
        while (!quitRequested && frameStep()) {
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
