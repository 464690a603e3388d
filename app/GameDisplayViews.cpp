// The display's camera views: the interpolation window opened before the
// game update, and each local player's view drawn pass by pass.
#include <cmath>

#include "app/CameraViews.h"
#include "app/DeviceLight.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IoClock.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/ShadowTextures.h"
#include "engine/sky/Sky.h"
#include "engine/terrain/ITerrainGeometryView.h"
#include "engine/world/Camera.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectDrawer.h"
#include "engine/world/WorldFunctions.h"

namespace orka::ks {

namespace RSC = tes2::RenderStateCache;
using tes2::IRenderView;
using tes2::Mat4;
using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IPlayer;

namespace {

constexpr float c_stepLength = 1.0f / 30.0f;
constexpr uint32_t c_rootAndVisible = tes2::world::OFRoot | tes2::world::OFVisible;
constexpr uint32_t c_rootAndMobile = tes2::world::OFRoot | tes2::world::OFMobile;
constexpr uint32_t c_fogLinear = 3;

// The first local player, looked up through the game root.
IPlayer* firstLocalPlayer(Setup* application) {
  if (!application || application->localPlayerIds.empty() || !tes2::world::g_game) return nullptr;
  return tes2::world::g_game->getPlayer(application->localPlayerIds.front());
}

IObject* asObject(tes2::IBase* base) {
  return base ? tes2::queryAs<IObject>(base, tes2::world::IID_IObject) : nullptr;
}

bool isFreeCamera(IObject* object) {
  tes2::world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && t->getClassId() == tes2::world::CLSID_FreeCameraTemplate;
}

// The chain of the player's own vehicle or camera, handed to visit once.
template <class Visit>
void visitOwnChain(IPlayer* player, Visit visit) {
  IObject* control = player->getVehicle();
  if (!control) return;
  if (isFreeCamera(control)) {
    IObject* camera = asObject(player->getCamera());
    if (!camera) {
      ORKA_LOG(tes2::DTError) << "no comp for camera";
      return;
    }
    visit(camera);
  } else if (IObject* root = tes2::world::getRootParent(control)) {
    visit(root);
  }
}

// Refills visibleObjects from the view's frustum; false when there is no view.
bool collectVisible(IRenderView* view) {
  visibleObjects.clear();
  if (!view) {
    ORKA_LOG(tes2::DTError) << "no renderview";
    return false;
  }
  if (tes2::world::g_objectManager) {
    tes2::world::ObjectFlagFilter filter(c_rootAndVisible);
    tes2::world::g_objectManager->getVisibleObjects(view->getFrustum(), visibleObjects, &filter, false, false);
  }
  return true;
}

// The mobile roots of the list other than the player's own.
template <class Visit>
void visitMobileRoots(IObject* skipRoot, Visit visit) {
  for (IObject* o : visibleObjects) {
    if (o != skipRoot && (o->getFlags() & c_rootAndMobile) == c_rootAndMobile) visit(o);
  }
}

void borrowFieldOfView(IRenderView* view, IRenderView* from) {
  if (view->getFov() <= 0.0f && from) view->setFov(from->getFov());
}

}  // namespace

void GameDisplay::prepareViews() {
  Setup* application = app();
  if (!extrapolateFrame || !application || application->localPlayerIds.empty()) return;
  const double batchStart = application->inputSampler ? application->inputSampler->getBatchStartTime()
                                                      : tes2::io::getSystemTime();
  interpolationStart = static_cast<float>(batchStart);
  interpolationEnd = interpolationStart + static_cast<float>(application->stepCount) * c_stepLength;

  visibleObjects.clear();
  IPlayer* player = firstLocalPlayer(application);
  if (!player) return;
  IObject* skipRoot = tes2::world::getRootParent(player->getVehicle());

  IRenderView* view = playerRenderView ? playerRenderView(player) : nullptr;
  if (!view || !tes2::g_currentRenderView) {
    ORKA_LOG(tes2::DTError) << "no renderview";
    return;
  }
  borrowFieldOfView(view, tes2::g_currentRenderView);
  if (!collectVisible(view)) return;
  visitMobileRoots(skipRoot, [](IObject* o) { savePreviousTransforms(o); });
  visitOwnChain(player, [](IObject* o) { savePreviousTransforms(o); });
}

void GameDisplay::renderCameraView(IPlayer* player, IRenderView* mainView) {
  if (!player) return;
  Setup* application = app();
  const float frameTime = application ? application->frameTime : 0.0f;

  IRenderView* view = playerRenderView ? playerRenderView(player) : nullptr;
  tes2::g_currentRenderView = view;
  if (!view) {
    // Nothing can be drawn without a view.
    ORKA_LOG(tes2::DTError) << "no renderview";
    return;
  }
  borrowFieldOfView(view, mainView);

  tes2::IRenderer* renderer = tes2::gRenderer;
  if (renderer) {
    if (const tes2::DisplayMode* mode = renderer->getDisplayMode()) {
      float x = 0, y = 0, w = 1, h = 1;
      view->getViewport(x, y, w, h);
      // Truncated toward zero; a rectangle off the screen's near edges (or NaN) gives 0.
      const auto pixels = [](float fraction, int32_t size) {
        const float v = fraction * static_cast<float>(size);
        return v >= 0.0f && v < 4.0e9f ? static_cast<uint32_t>(v) : 0u;
      };
      renderer->setViewport(pixels(x, mode->width), pixels(y, mode->height), pixels(w, mode->width),
                            pixels(h, mode->height));
    }
  }

  Mat4 camera = view->getCameraMatrix();
  bool haveCamera = false;
  if (terrainEditor && terrainEditor->isActive()) {
    camera = terrainEditor->getCameraMatrix();
    haveCamera = true;
  } else {
    if (extrapolateFrame) {
      float now = static_cast<float>(tes2::io::getSystemTime());
      if (now < interpolationStart) interpolationUnderflowMs = (now - interpolationStart) * 1000.0f;
      if (now > interpolationEnd) now = interpolationEnd;
      // An empty window (no steps this frame) has nothing to interpolate.
      const float span = interpolationEnd - interpolationStart;
      if (span > 0.0f && player->getVehicle()) {
        const float t = (now - interpolationStart) / span;
        IObject* skipRoot = tes2::world::getRootParent(player->getVehicle());
        if (collectVisible(view)) visitMobileRoots(skipRoot, [t](IObject* o) { interpolateTransforms(o, t); });
        visitOwnChain(player, [t](IObject* o) { interpolateTransforms(o, t); });
      }
    }
    if (tes2::world::ICamera* playerCamera = player->getCamera()) {
      haveCamera = playerCamera->computeView(frameTime, camera);
      if (haveCamera && tes2::world::g_objectManager) {
        if (IObject* managerCamera = tes2::world::g_objectManager->getCamera()) managerCamera->setTransform(camera);
      }
    }
  }
  if (haveCamera) view->setCameraMatrix(camera);
  RSC::setViewMatrix(view->getViewMatrix());
  RSC::setProjectionMatrix(view->getProjectionMatrix());

  tes2::sky::Sky& sky = tes2::sky::sky();
  if (sky.isInitialised() && drawSky) {
    sky.moveClouds(frameTime);
    sky.render(view);
  }

  tes2::rend::setVertexFogMode(c_fogLinear, true);
  RSC::setFogStart(fogStart);
  RSC::setFogEnd(fogEnd);
  RSC::setFogEnable(vertexFogEnable);
  // Recorded, so the replay of the sky's popped fog colour does not undo it
  // before the terrain draws.
  RSC::setFogColor(tes2::Color32{fogColorVec});

  Vec3 sunDirection = sky.sunLightDirection;
  sunDirection.normalize();
  sunLight.direction = -sky.sunLightDirection;
  sunLight.direction.normalize();
  const tes2::RenderLight sun = toRenderLight(sunLight);
  const auto lightPass = [&] {
    RSC::setAmbient(tes2::Color32{globalAmbientColor});
    RSC::setLight(0, sun);
    RSC::setLightingEnable(true);
    RSC::setLightEnable(0, true);
    RSC::setSpecularEnable(true);
  };

  if (application && application->showAIStats && aiStatisticsView) {
    RSC::pushStates();
    lightPass();
    aiStatisticsView->draw(view);
    RSC::popStates();
  }

  tes2::geom::IStandardMeshRenderer* meshes = tes2::geom::standardMeshRenderer();
  if (drawObjects) {
    if (meshes) meshes->setLightDirection(sunLight.direction);
    RSC::pushStates();
    lightPass();
    if (objectDrawer) {
      objectsPassActive = 1;
      objectDrawer->setRenderView(view);
      objectDrawer->draw(frameTime);
      objectsPassActive = 0;
    }
    if (meshes) meshes->drawOpaque(drawOpaqueObjects);

    tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
    auto* terrainDraw = drawTerrain && terrain ? tes2::queryAs<tes2::geom::ITerrainGeometryView>(
                                                     terrain, tes2::geom::IID_ITerrainGeometryView)
                                               : nullptr;
    const auto handSunToTerrain = [&] {
      if (terrainSunDirectionSet) return;
      terrainSunDirectionSet = true;
      terrain->setLightDirection(sunDirection);
    };
    if (terrainDraw) {
      handSunToTerrain();
      terrainDraw->render(view, false);
    }
    tes2::IShadowTerrain* shadowGround = shadowTerrain ? shadowTerrain : dynamic_cast<tes2::IShadowTerrain*>(terrain);
    if (application && application->shadowsEnabled && shadowTextures && shadowGround) {
      shadowTextures->setLightDirection(sunDirection);
      shadowTextures->update(shadowGround, view);
    }
    if (terrainDraw) {
      handSunToTerrain();
      terrain->renderWater(view, false);
    }
    if (meshes) meshes->drawTranslucent(drawTransparentObjects);
    if (tes2::geom::TreeRenderer* trees = tes2::geom::treeRenderer()) trees->render(drawTrees);
    RSC::popStates();
  }

  RSC::applyStates();

  if (drawTranslucent && renderer) {
    RSC::pushStates();
    RSC::setFogVertexMode(0, false);
    renderer->drawTranslucent(view);
    RSC::popStates();
  }

  if (drawObjects) {
    const bool paused = tes2::world::g_game && tes2::world::g_game->getGameStatus() == tes2::world::GSPaused;
    if (!paused && renderer) renderer->clear(tes2::CFDepth, 0, 1.0f, 0);
    RSC::pushStates();
    lightPass();
    RSC::setMipmapBias(0, -10000.0f);
    if (meshes) meshes->drawOwnFieldOfView(drawOpaqueObjects);
    RSC::popStates();
  }

  restoreSavedTransforms();
}

}  // namespace orka::ks
