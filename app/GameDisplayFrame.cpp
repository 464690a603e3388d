// One frame of the game window, begun, drawn and presented here (the loading
// screen and the movies present their own).
#include <cstdio>

#include "app/AppHosts.h"
#include "app/CameraViews.h"
#include "app/DeviceLight.h"
#include "app/GameDisplay.h"
#include "app/NameTagDrawer.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/io/IoClock.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPortalManager.h"
#include "platform/window/Window.h"

namespace orka::ks {

namespace RSC = tes2::RenderStateCache;
using tes2::IRenderView;
using tes2::world::IPlayer;

namespace {

constexpr uint32_t c_clearTargetAndDepth = 3;
constexpr uint32_t c_fillWireframe = 2;
constexpr uint32_t c_screenshotTextureFlags = 0x44;
constexpr float c_lockFpsVSync = 60.0f;
constexpr float c_lockFpsFree = 100.0f;

void setViewTransforms(IRenderView* view) {
  RSC::setProjectionMatrix(view->getProjectionMatrix());
  RSC::setViewMatrix(view->getViewMatrix());
}

void setWholeViewport(tes2::IRenderer* renderer, const tes2::DisplayMode& mode) {
  renderer->setViewport(0, 0, static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height));
}

IPlayer* localPlayerOfManager() {
  return tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
}

IPlayer* firstLocalPlayer(Setup* application) {
  if (application->localPlayerIds.empty() || !tes2::world::g_game) return nullptr;
  return tes2::world::g_game->getPlayer(application->localPlayerIds.front());
}

}  // namespace

// Draws in 3D over the views, through the camera the views were drawn with.
template <class Draw>
static void overlayPass(const tes2::Mat4& savedCamera, Draw draw) {
  IRenderView* view = tes2::g_currentRenderView;
  if (!view) return;
  const tes2::Mat4 remembered = view->getCameraMatrix();
  view->setCameraMatrix(savedCamera);
  RSC::pushStates();
  setViewTransforms(view);
  RSC::setWorldMatrix(view->getCameraMatrix());
  draw();
  RSC::popStates();
  view->setCameraMatrix(remembered);
}

bool GameDisplay::drawFrame() {
  updateLoadCounter(false);
  Setup* application = app();
  if (drawBinkMovie() || displayLost) return true;
  if (!application || (application->dedicated && !application->menuShown)) return true;
  tes2::IRenderer* renderer = tes2::gRenderer;
  const tes2::DisplayMode* modePointer = renderer ? renderer->getDisplayMode() : nullptr;
  if (!modePointer) {
    ORKA_LOG(tes2::DTError) << "no renderer for the frame";
    return true;
  }
  const tes2::DisplayMode mode = *modePointer;

  // Vertical sync paces the frame in full screen; the first frame only reads it.
  const int32_t vsync = renderer->getVSyncEnabled() ? 1 : 0;
  if (cachedVSyncState == 4711) cachedVSyncState = vsync;
  if (fullScreen && vsync != cachedVSyncState) {
    cachedVSyncState = vsync;
    application->lockFps = vsync ? c_lockFpsVSync : c_lockFpsFree;
  }

  if (extrapolateFrame && interpolationEnd > 0.0f) {
    const float now = static_cast<float>(tes2::io::getSystemTime());
    if (now >= interpolationEnd) {
      if (frameServices.lastGameUpdateDuration) lastGameUpdateTime = frameServices.lastGameUpdateDuration();
      interpolationOverflowMs += (now - interpolationEnd) * 1000.0f;
    }
  }

  setWholeViewport(renderer, mode);
  IKsMenu* menu = application->menu.get();
  const bool pageOpen = menu && menu->isChangeTeamPageOpen();
  renderer->clear(c_clearTargetAndDepth, pageOpen ? 0u : fogColorVec, 1.0f, 0);
  renderer->beginScene();
  if (displayLost) return false;

  IPlayer* managerLocal = localPlayerOfManager();
  IRenderView* frameView = tes2::g_currentRenderView;
  const auto drawHud = [&] {
    IRenderView* view = tes2::g_currentRenderView;
    const tes2::Vec3 forward = view ? view->getCameraMatrix().row(2) : tes2::Vec3();
    menu->drawHud(application->frameTime, static_cast<float>(application->stepCount), managerLocal, forward);
  };

  const bool consoleShown = !frameServices.consoleShown || frameServices.consoleShown();
  if (application->menuShown || pageOpen) {
    if (menu) menu->paintPages(font);
    // Not under the Escape menu: the step would take the menu file and the music back to the game's.
    if (pageOpen && managerLocal && !application->menuShown) {
      drawHud();
      menu->applyControlsMouseSettings();
    }
    // An open console takes the keys over the menus and the spawn screen as
    // well: it is seen where it listens.
    if (consoleShown && consoleVisible) drawConsole();
  } else {
    RSC::pushStates();
    if (frameView) setViewTransforms(frameView);
    for (uint32_t stage = 0; stage < 4; ++stage) tes2::rend::setMipMapLodBias(stage, mipMapBias);
    if (wireframe) RSC::setFillMode(c_fillWireframe);
    IRenderView* mainView = frameView;

    if (terrainEditor && terrainEditor->isActive()) {
      if (IPlayer* player = firstLocalPlayer(application)) renderCameraView(player, mainView);
    } else if (drawObjects && tes2::world::g_game) {
      // The walk ends at the first id without a player.
      for (int32_t id : application->localPlayerIds) {
        IPlayer* player = tes2::world::g_game->getPlayer(id);
        if (!player) break;
        renderCameraView(player, mainView);
      }
    }
    RSC::setFogEnable(false);
    toolHandler().drawTools(firstLocalPlayer(application), static_cast<int32_t>(application->localPlayerIds.size()),
                            font);
    if (tes2::world::g_portalManager) tes2::world::g_portalManager->drawDebug();
    if (frameServices.drawSoundDebug) frameServices.drawSoundDebug();
    if (tes2::g_currentRenderView) savedCameraMatrix = tes2::g_currentRenderView->getCameraMatrix();
    RSC::popStates();

    if (managerLocal) {
      NameTagDrawer* tags = application->nameTagDrawer;
      if (tags && tags->world) tags->draw(tags->world->localPlayer(), font, tes2::g_currentRenderView);
      if (!application->menuShown && application->useHud && menu) drawHud();
    }
    tes2::g_currentRenderView = mainView;
    setWholeViewport(renderer, mode);

    if (application->useHud && menu) {
      if (tripleScreen) {
        const auto third = static_cast<uint32_t>(mode.width / 3);
        renderer->setViewport(third, 0, third, static_cast<uint32_t>(mode.height));
        menu->paintPages(font);
        setWholeViewport(renderer, mode);
      } else {
        menu->paintPages(font);
      }
    }

    if (consoleShown && consoleVisible) {
      drawConsole();
    } else {
      if (frameServices.updateProfiler) frameServices.updateProfiler();
      if (application->showStats) {
        drawRendererStats();
        drawFpsOverlay();
      } else if (application->showFPS) {
        drawFpsOverlay();
      }
      if (application->showNetGraph || showClientPredictionStatus) {
        overlayPass(savedCameraMatrix, [this] { drawNetworkStats(); });
      }
      if (frameServices.drawSoundStatistics) frameServices.drawSoundStatistics();
      drawAiDebugging();
      if (tes2::world::g_game) {
        if (auto* server = tes2::queryAs<tes2::world::IGameServer>(tes2::world::g_game, tes2::world::IID_IGameServer))
          overlayPass(savedCameraMatrix, [server] { server->drawDebugLines(); });
      }
    }
    drawTerrainEditorTexts();
  }

  renderer->endScene();
  if (screenshotRequested) saveScreenshot(static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height));
  screenshotRequested = false;
  if (frameServices.pumpMessages) {
    frameServices.pumpMessages();
  } else {
    platform::pumpMessages();
  }
  if (!displayLost) renderer->present();
  return true;
}

void GameDisplay::drawAiDebugging() {
  Setup* application = app();
  const bool aiStats = application->showAIStats && aiStatisticsView;
  if (!application->aiPathfindingDebuggingActive && !application->aiSensingDebuggingActive && !aiStats) return;
  overlayPass(savedCameraMatrix, [&] {
    IPlayer* player = firstLocalPlayer(application);
    const auto debugTool = [&](const char* className) {
      if (!player) return;
      IRenderView* view = playerRenderView ? playerRenderView(player) : nullptr;
      toolHandler().drawDebugTool(className, player, view && font ? font : nullptr, view && font ? view : nullptr);
    };
    if (application->aiPathfindingDebuggingActive) debugTool("ToolDebugPathfinding");
    if (application->aiSensingDebuggingActive) debugTool("ToolDebugSensing");
    if (aiStats) aiStatisticsView->drawText(font, secondaryFont);
  });
}

void GameDisplay::saveScreenshot(uint32_t width, uint32_t height) {
  tes2::IRenderer* renderer = tes2::gRenderer;
  if (!renderer->queryInterface(tes2::IID_IPCRenderer)) return;
  tes2::ITexture* texture = renderer->createTexture(width, height, 1, renderer->getBackBufferTextureFormat(),
                                                    c_screenshotTextureFlags, "", nullptr);
  if (!texture) return;
  renderer->copyTextureSurface(nullptr, texture);
  char name[64];
  std::snprintf(name, sizeof name, "ScreenShots/ScreenShot%d.tga", screenshotCounter);
  if (!tes2::gTextureManager || !tes2::gTextureManager->saveTexture(name, texture))
    ORKA_LOG(tes2::DTError) << "could not save " << name;
  ++screenshotCounter;
  texture->release();
}

}  // namespace orka::ks
