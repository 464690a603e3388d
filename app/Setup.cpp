#include "app/Setup.h"
#include "app/NameTagDrawer.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "app/AIDebugOverlay.h"
#include "app/AppClientFrontEnd.h"
#include "app/AppHosts.h"
#include "app/AppLevelDisplay.h"
#include "app/CrashGuard.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/IStream.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/LanguageName.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/net/RemoteConsoleServices.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IRenderView.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IPlayer.h"
#include "game/log/EventLog.h"
#include "game/log/IEventLog.h"
#include "game/objects/FireArmsServices.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"

namespace orka::ks {

namespace {

Setup* g_app = nullptr;

const char* const c_gameModeNames[] = {"GMSingle", "GMClient", "GMServer", "GMClientServer"};

}  // namespace

Setup* app() { return g_app; }

namespace {
// Fonts look for the application's language; the renderer for the view the
// local player draws through when the display mode changes.
std::string applicationLanguage() { return g_app ? g_app->getLanguageName() : std::string("English"); }
tes2::IRenderView* localPlayerView() {
  auto* players = tes2::world::g_playerManager.get();
  return localPlayerRenderView(players ? players->getLocalPlayer() : nullptr);
}
// A free camera waiting for its player's spawn starts where the settings put it.
tes2::Vec3 beforeSpawnCameraPlace(int32_t team) {
  return g_app ? g_app->getBeforeSpawnCameraPosition(team) : tes2::Vec3{150, 10, 150};
}

// A zoomed weapon narrows the local player's view and shows the HUD's scope.
class LocalWeaponView final : public IWeaponView {
 public:
  float getFov() override {
    tes2::IRenderView* view = tes2::getLocalPlayerRenderView();
    return view ? view->getFov() : 0.0f;
  }
  void setFov(float fov) override {
    if (tes2::IRenderView* view = tes2::getLocalPlayerRenderView()) view->setFov(fov);
  }
  void showScope(bool on) override {
    menus::KsMenu* menu = menus::menu();
    if (menus::InGameManager* inGame = menu ? menu->getInGameManager() : nullptr) inGame->setCrossHairValue(on ? 1 : 0);
  }
};
LocalWeaponView s_weaponView;
}  // namespace

void Setup::installApplicationHooks(bool on) {
  tes2::menu::setLanguageNameHook(on ? &applicationLanguage : nullptr);
  tes2::setLocalPlayerViewHook(on ? &localPlayerView : nullptr);
  tes2::world::g_beforeSpawnCameraPosition = on ? &beforeSpawnCameraPlace : nullptr;
  g_weaponView = on ? &s_weaponView : nullptr;
}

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
  // Only the remote console's services reach this console, and only once an
  // operator has logged in: it runs the operator's commands beside the end user's.
  if (network) network->setAccessLevel(tes2::c_endUserAccess | tes2::c_operatorAccess);
  consoleRunListener = std::make_unique<tes2::net::ConsoleRunService>(network);
  consoleMessageListener = std::make_unique<tes2::net::ConsoleMessageService>(network);
  consoleInfoListener = std::make_unique<tes2::net::ConsoleInfoService>(network);
  logListener = std::make_unique<tes2::net::LogService>();
  g_app = this;
  g_gameSetup = this;
  g_levelDisplay = &appLevelDisplay();
  g_clientFrontEnd = &appClientFrontEnd();
  installApplicationHooks(true);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  display = std::make_unique<GameDisplay>();
  display->services.windowMessageHandler = &applicationWindowMessage;
  display->playerRenderView = &localPlayerRenderView;
  display->aiStatisticsView = &aiDebugOverlay();
  cameraHandOver = [this](int32_t playerId) { handOverCamera(playerId); };
  connectConsoleServices(true);
}

Setup::~Setup() {
  releaseClientPlayerViews();
  delete nameTagDrawer;
  nameTagDrawer = nullptr;
  display.reset();
  if (logFile) {
    clearCrashLogFile();
    logFile->release();
    logFile = nullptr;
  }
  if (g_eventLog == eventLog.get()) g_eventLog = nullptr;
  // A later object must not find a pointer to this one.
  connectConsoleServices(false);
  if (g_app == this) g_app = nullptr;
  if (g_gameSetup == this) g_gameSetup = nullptr;
  if (g_levelDisplay == &appLevelDisplay()) g_levelDisplay = nullptr;
  if (g_clientFrontEnd == &appClientFrontEnd()) g_clientFrontEnd = nullptr;
  installApplicationHooks(false);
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


}  // namespace orka::ks
