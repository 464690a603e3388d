// The main loop's frame: messages, movies, the frame limiter, the fixed input
// steps, the game update, drawing, the per-frame passes, the console's typed
// characters, the cameras and a dedicated server's sleep.
#include <chrono>
#include <cmath>
#include <thread>

#include "app/AppHosts.h"
#include "app/DisplayTools.h"
#include "app/GameDisplay.h"
#include "app/NameTagDrawer.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IFileChangeManager.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/InputState.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/rend/FrameTime.h"
#include "engine/rend/IWindow.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"

namespace orka::ks {

namespace {

using namespace orka::tes2;

// The game root's status that stops the name tags (see the frame).
constexpr int32_t c_statusNoNameTags = 6;

// The end of a drawing client's frame wait that it spins rather than sleeps:
// a sleep can end some tenths of a millisecond late. Two milliseconds were a
// fifth of a 100-frame second's processor time at the front end, spent
// reading the clock.
constexpr double c_frameSpinSeconds = 0.0005;

// The keys that open the console type these; they never reach it as text.
bool opensConsole(uint8_t c) { return c == 0xA7 || c == '~' || c == '`'; }

}  // namespace

bool Setup::isConsoleVisible() const { return dedicated ? dedicatedConsoleVisible : display && display->consoleVisible; }

bool Setup::frame() {
  auto now = [this] { return frameClock ? frameClock() : io::getSystemTime(); };
  pumpMessages();

  // Movies play out before anything else; a quit waits for them.
  if (!display->movieQueue.empty()) {
    const double clock = now();
    frameTime = static_cast<float>(clock - lastMovieFrameTime) * engineSpeed;
    if (frameTime < 0.01f) frameTime = 0.01f;
    lastMovieFrameTime = clock;
    if (displayActive) display->drawFrame();
    return true;
  }
  if (quitRequested) return false;

  // Busy wait: sleeping would miss the frame's start by the scheduler's slice.
  // A dedicated server draws nothing that could show the miss, and spinning
  // the frame's last tenth cost it a tenth of a core with nobody on it: it
  // sleeps until the frame's start (the frame time is measured, so a late
  // wake-up only lengthens that frame's step). A drawing client sleeps up to
  // the wait's last c_frameSpinSeconds and spins only those: spinning it all
  // took a tenth of the processor time of a client on the front end, which
  // on a small machine was the time of the server it played on.
  const double target = lastFrameTime + 1.0 / static_cast<double>(lockFps);
  double frameStart = now();
  while (frameStart < target) {
    if (!frameClock) {
      const double sleep = dedicated ? target - frameStart : target - frameStart - c_frameSpinSeconds;
      if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
    frameStart = now();
  }
  frameTime = static_cast<float>(frameStart - lastFrameTime);
  // What moves with time while drawing: the water's scrolling layers among them.
  tes2::setFrameTime(frameTime);
  tes2::geom::PatchTerrain::setWaterTimeStep(frameTime);
  // The client's receive and send steps feed the graphs while they are shown.
  tes2::net::g_showNetGraph = showNetGraph;

  if (menu) menu->update();
  if (io::IInputDeviceManager* devices = io::g_inputDeviceManager) {
    if (window && window->hasFocus()) {
      devices->acquire(-1);
    } else {
      devices->unacquire(-1);
    }
  }

  // Without extrapolation a frame waits for at least one fixed step; without
  // a sampler no step can come.
  do {
    processInputSteps();
  } while (!display->extrapolateFrame && stepCount == 0 && inputSampler);

  world::IGame* game = world::g_game;
  if (game) {
    const double updateStart = now();
    if (stepCount != 0) display->prepareViews();
    if (stepCount > 0 || game->queryInterface(world::IID_IGameServer)) game->update(stepCount, stepLength);
    if (stepCount > 0) gameUpdateTime = static_cast<float>(now() - updateStart);
  }

  if (displayActive) {
    // The trees' sway clock.
    if (geom::TreeRenderer* trees = geom::treeRenderer()) trees->advanceTime(frameTime);
    if (game && game->getGameStatus() != c_statusNoNameTags && nameTagDrawer) nameTagDrawer->update(frameTime);
  } else if (isConsoleVisible()) {
    display->drawTextConsole();
  } else {
    display->drawTextStats();
  }
  if (displayActive && !display->drawFrame()) return !quitRequested;

  sound.updateStreams(frameTime);
  lastFrameTime = frameStart;
  if (game && game->getGameStatus() != world::GSPaused && world::g_objectManager)
    world::g_objectManager->updateFrame(frameTime);
  if (io::g_fileManager) io::g_fileManager->update();
  if (io::g_fileChangeManager) io::g_fileChangeManager->update();

  if (remoteConsoleLinePending) {
    remoteConsoleLinePending = false;
    io::getNetworkConsole()->setEditLine(remoteConsoleCurrentLine);
  }

  const bool consoleVisible = isConsoleVisible();
  if (consoleVisible) {
    uint8_t c = 0;
    while (keyCharacterQueue.take(c) && c != 0)
      if (!opensConsole(c)) io::getMainConsole()->handleKey(c);
    if (quitRequested) return false;
  } else if (!localPlayerIds.empty()) {
    ITerrainEditorView* editor = display->terrainEditor;
    const bool editing = editor && editor->isActive();
    const size_t players = editing ? 1 : localPlayerIds.size();
    if (cameraHandOver)
      for (size_t i = 0; i < players; ++i) cameraHandOver(localPlayerIds[i]);
  }

  // A dedicated server sleeps once a frame, to the next frame's start: a fixed
  // nine tenths of a period left the limiter a second sleep for the rest, and
  // each wake-up is the kernel's work on an idle server.
  if (dedicated) {
    const double left = 1.0 / static_cast<double>(lockFps) - (now() - frameStart);
    if (left > 0.0) {
      const auto milliseconds = static_cast<int32_t>(std::lround(left * 1000.0));
      if (frameSleep) {
        frameSleep(milliseconds);
      } else if (remoteConsoleEnabled && remoteConsole) {
        // Asleep on the console's listener: an operator's connection wakes the
        // frame, and the console's step asks the listener only then.
        remoteConsole->sleepUntilConnection(milliseconds);
      } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
      }
      sleptMilliseconds += milliseconds;
    }
  }

  if (pauseTogglePending) toggleGamePause(pauseShowMenu);
  // The game that asked for its next level has finished its step.
  if (nextLevelPending) runPendingNextLevel();
  if (remoteConsoleEnabled && remoteConsole) remoteConsole->step();
  return !quitRequested;
}

void Setup::handOverCamera(int32_t playerId) {
  world::IPlayer* player = world::g_game ? world::g_game->getPlayer(playerId) : nullptr;
  if (!player || !player->getVehicle()) return;
  world::ICamera* camera = player->getCamera();
  if (!camera) return;
  Mat4 matrix;
  if (camera->computeView(0.0f, matrix) && world::g_objectManager)
    if (world::IObject* managerCamera = world::g_objectManager->getCamera()) managerCamera->setTransform(matrix);
  world::IObject* soldier = findSoldierObject(player);
  const bool targetLives = world::g_objectManager && world::g_objectManager->getObjectById(camera->getTargetObjectId());
  if (soldier && !targetLives) camera->setTargetObjectId(soldier->getId());
}

bool Setup::processInputSteps() {
  io::GameInputState gameInput{};
  io::PlayerInputState playerInput{};
  io::InputSampler* sampler = inputSampler.get();
  stepCount = sampler ? sampler->update() : 0;
  ITerrainEditorView* editor = display->terrainEditor;
  const bool editing = editor && editor->isActive();
  for (int32_t step = 0; step < stepCount; ++step) {
    if (editing) {
      if (!localPlayerIds.empty()) {
        if (!sampler->getPlayerInput(playerInput, localPlayerIds.front()))
          ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Failed to get playerInput";
        if (world::g_game) world::g_game->addPlayerInput(localPlayerIds.front(), playerInput);
      }
      if (!sampler->getGameInput(gameInput)) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Failed to get gameInput";
      handleGameInput(gameInput);
      if (world::g_objectManager)
        if (world::IObject* camera = world::g_objectManager->getCamera()) camera->setTransform(editor->getCameraMatrix());
      sampler->nextSample();
      continue;
    }
    if (!sampler->getGameInput(gameInput)) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Failed to get gameInput";
    handleGameInput(gameInput);
    const bool menuHolds = menu && menu->isCapturingInput();
    if (!menuHolds && !isConsoleVisible() && !menuShown) {
      bool first = true;
      for (int32_t id : localPlayerIds) {
        if (!sampler->getPlayerInput(playerInput, id))
          ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Failed to get playerInput";
        if (first) updateToolsInput(gameInput, playerInput);
        first = false;
        handlePlayerInput(playerInput, id);
      }
    }
    sampler->nextSample();
  }
  return true;
}

void Setup::updateToolsInput(io::GameInputState& gameInput, io::PlayerInputState& playerInput) {
  if (isConsoleVisible()) return;
  world::IPlayer* player =
      world::g_game && !localPlayerIds.empty() ? world::g_game->getPlayer(localPlayerIds.front()) : nullptr;
  toolHandler().updateTools(stepLength, gameInput, playerInput, player);
}

}  // namespace orka::ks
