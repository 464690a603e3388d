#include "app/AppLevelDisplay.h"

#include "engine/core/ClassManager.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/rend/ContentChecksum.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/VideoOptionsPage.h"

namespace orka::ks {

namespace {

class AppLevelDisplay final : public ILevelDisplay {
 public:
  void resetTextureChecksum() override { tes2::gContentChecksum = 0; }
  void setTextureChecksumming(bool on) override { tes2::gContentChecksumActive = on; }
  uint32_t getTextureChecksum() override { return tes2::gContentChecksum; }
  // Off opens the alternative texture folders to the level's init script.
  void setTextureLoading(bool on) override {
    if (tes2::gTextureManager) tes2::gTextureManager->setAlternativePathsLocked(on);
  }
  // Loads the texture and lets go of it: the manager keeps it cached.
  void releaseTexture(const std::string& name) override {
    if (tes2::gTextureManager && !tes2::gTextureManager->isLoadingDisabled()) tes2::gTextureManager->cacheTexture(name);
  }
  // The file manager keeps no list of level folders: geometry reads the
  // game's level folder instead.
  void addLevelDirectory(const std::string&) override {}
  // The level's own script makes the sky box and its clouds.
  void prepareSky() override {}
  // Reloaded, not only loaded: the geometries of the level before were
  // loaded and the new level's are not yet. Lightmaps a level script loaded
  // are reloaded too: each is named by its object's position, which the
  // objects only take once the level's scripts have run.
  void loadObjectLightmaps() override {
    tes2::geom::IStandardMeshRenderer* meshes = tes2::geom::standardMeshRenderer();
    if (!meshes) return;
    meshes->loadLightmapPalette();
    auto* renderer = dynamic_cast<tes2::geom::StandardMeshRenderer*>(meshes);
    if (videoLightmapsOn() || (renderer && renderer->lightmapsLoaded())) meshes->reloadLightmaps();
  }

 private:
  // Without the video options (a game without menus) no video settings ran.
  static bool videoLightmapsOn() {
    menus::KsMenu* host = menus::menu();
    menus::FrontEndManager* frontEnd = host ? host->getFrontEndManager() : nullptr;
    auto* video = frontEnd ? dynamic_cast<menus::VideoOptionsPage*>(frontEnd->getVideoOptionsPage()) : nullptr;
    return video && video->lightmaps;
  }
  tes2::IRenderView* createPlayerView(float farPlane) override {
    if (!tes2::g_classManager) return nullptr;
    auto* view = tes2::queryAs<tes2::IRenderView>(
        tes2::g_classManager->createInstance(tes2::CLSID_RenderView, tes2::IID_IRenderView, nullptr),
        tes2::IID_IRenderView);
    if (!view) return nullptr;
    if (tes2::gRenderer) {
      if (const tes2::DisplayMode* mode = tes2::gRenderer->getDisplayMode(); mode && mode->width > 0)
        view->setAspect(float(mode->height) / float(mode->width));
    }
    view->setFar(farPlane);
    if (tes2::gRenderView) {
      view->setFov(tes2::gRenderView->getFov());
      view->setNear(tes2::gRenderView->getNear());
    }
    view->setViewport(0.0f, 0.0f, 1.0f, 1.0f);
    return view;
  }
};

}  // namespace

ILevelDisplay& appLevelDisplay() {
  static AppLevelDisplay display;
  return display;
}

}  // namespace orka::ks
