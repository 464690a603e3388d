// The application object's forwarders and values behind the renderer,
// console and menu commands.
#include <cmath>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/rend/IRenderer.h"
#include "engine/world/IObjectManager.h"
#include "game/module/WorldSize.h"

namespace orka::ks {

using tes2::Vec3;

void Setup::setFogColorVec(const Vec3& colour) { display->setFogColorVec(colour); }
Vec3 Setup::getFogColorVec() const { return display->getFogColorVec(); }

void Setup::setFullScreen(bool on) {
  if (isToolMode()) return;
  // Without a display device there is no full screen to switch to.
  if (tes2::gRenderer && tes2::gRenderer->queryInterface(tes2::IID_NullRendererMarker)) on = false;
  display->setFullScreen(on);
}

void Setup::setDiffuseColor(const Vec3& colour) { display->setDiffuseColor(colour); }
Vec3 Setup::getDiffuseColor() const { return display->getDiffuseColor(); }
void Setup::setSpecularColor(const Vec3& colour) { display->setSpecularColor(colour); }
Vec3 Setup::getSpecularColor() const { return display->getSpecularColor(); }
void Setup::setAmbientColor(const Vec3& colour) { display->setAmbientColor(colour); }
Vec3 Setup::getAmbientColor() const { return display->getAmbientColor(); }
void Setup::setGlobalAmbientColor(const Vec3& colour) { display->setGlobalAmbientColor(colour); }
Vec3 Setup::getGlobalAmbientColor() const { return display->getGlobalAmbientColor(); }
void Setup::setUseDynamicEnvmap(bool on) { display->useDynamicEnvmap = on; }
bool Setup::getUseDynamicEnvmap() const { return display->useDynamicEnvmap; }
void Setup::setCoverPlaneRemovalHeight(int32_t height) { display->coverPlaneRemovalHeight = height; }
int32_t Setup::getCoverPlaneRemovalHeight() const { return display->coverPlaneRemovalHeight; }

void Setup::setLockFps(float fps) {
  // Written as a negation so that a value that is not a number is refused too.
  if (!(fps > 0.0f)) {
    ORKA_LOG(tes2::DTWarning) << "renderer.lockFps: " << fps << " is not above 0; it stays " << lockFps;
    return;
  }
  lockFps = fps;
}

void Setup::setWorldsize(int32_t n) {
  g_worldSize = static_cast<float>(n);
  g_worldSizeInt = n;
  if (n <= 0) {
    // An empty or inverted square would leave the object grid without cells.
    ORKA_LOG(tes2::DTError) << "console.worldsize: " << n << " leaves no square to grid the objects over";
    return;
  }
  if (tes2::world::g_objectManager)
    tes2::world::g_objectManager->initGrid(tes2::Vec2(0.0f, 0.0f), tes2::Vec2(g_worldSize, g_worldSize), 5,
                                           Vec3(0.0f, 0.0f, 0.0f));
}

int32_t Setup::getWorldsize() const { return static_cast<int32_t>(g_worldSize); }

}  // namespace orka::ks
