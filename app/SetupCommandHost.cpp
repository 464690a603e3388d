#include "app/SetupCommandHost.h"

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"

namespace orka::ks {

using tes2::Vec3;

SetupCommandHost::SetupCommandHost(Setup& setup) : m_setup(setup) { g_displayCommandHost = this; }

SetupCommandHost::~SetupCommandHost() {
  if (g_displayCommandHost == this) g_displayCommandHost = nullptr;
}

bool& SetupCommandHost::setupSwitch(SetupSwitch which) {
  switch (which) {
    case SetupSwitch::AllowAllRefreshRates: return m_setup.allowAllRefreshRates;
    case SetupSwitch::UseFrustumClipping: return m_setup.useFrustumClipping;
    case SetupSwitch::DebugOutputOnlyToFile: return m_setup.debugOutputOnlyToFile;
    case SetupSwitch::ShowFPS: return m_setup.showFPS;
    case SetupSwitch::ShowStats: return m_setup.showStats;
    case SetupSwitch::ShowNetGraph: break;
    case SetupSwitch::ShowAIStats: return m_setup.showAIStats;
    case SetupSwitch::ShowNetworkInfo: return m_setup.showNetworkInfo;
  }
  return m_setup.showNetGraph;
}

float SetupCommandHost::getLockFps() { return m_setup.lockFps; }
void SetupCommandHost::setLockFps(float fps) { m_setup.setLockFps(fps); }
float SetupCommandHost::getEngineSpeed() { return m_setup.engineSpeed; }
void SetupCommandHost::setEngineSpeed(float factor) { m_setup.engineSpeed = factor; }
void SetupCommandHost::setWorldsize(int32_t n) { m_setup.setWorldsize(n); }
int32_t SetupCommandHost::getWorldsize() { return m_setup.getWorldsize(); }
void SetupCommandHost::setIntroMoviePath(const std::string& name, const std::string& path) {
  m_setup.setIntroMoviePath(name, path);
}
std::string SetupCommandHost::getIntroMoviePath(const std::string& name) { return m_setup.getIntroMoviePath(name); }

void SetupCommandHost::setVertexFogEnable(bool on) { m_setup.setVertexFogEnable(on); }
bool SetupCommandHost::getVertexFogEnable() { return m_setup.getVertexFogEnable(); }
void SetupCommandHost::setFogStart(float value) { m_setup.setFogStart(value); }
float SetupCommandHost::getFogStart() { return m_setup.getFogStart(); }
void SetupCommandHost::setFogEnd(float value) { m_setup.setFogEnd(value); }
float SetupCommandHost::getFogEnd() { return m_setup.getFogEnd(); }
void SetupCommandHost::setFogColorVec(const Vec3& colour) { m_setup.setFogColorVec(colour); }
Vec3 SetupCommandHost::getFogColorVec() { return m_setup.getFogColorVec(); }
void SetupCommandHost::setMipMapBias(float bias) { m_setup.setMipMapBias(bias); }
float SetupCommandHost::getMipMapBias() { return m_setup.getMipMapBias(); }
void SetupCommandHost::setFullScreen(bool on) { m_setup.setFullScreen(on); }
bool SetupCommandHost::getFullScreen() { return m_setup.getFullScreen(); }
void SetupCommandHost::setDiffuseColor(const Vec3& colour) { m_setup.setDiffuseColor(colour); }
Vec3 SetupCommandHost::getDiffuseColor() { return m_setup.getDiffuseColor(); }
void SetupCommandHost::setSpecularColor(const Vec3& colour) { m_setup.setSpecularColor(colour); }
Vec3 SetupCommandHost::getSpecularColor() { return m_setup.getSpecularColor(); }
void SetupCommandHost::setAmbientColor(const Vec3& colour) { m_setup.setAmbientColor(colour); }
Vec3 SetupCommandHost::getAmbientColor() { return m_setup.getAmbientColor(); }
void SetupCommandHost::setGlobalAmbientColor(const Vec3& colour) { m_setup.setGlobalAmbientColor(colour); }
Vec3 SetupCommandHost::getGlobalAmbientColor() { return m_setup.getGlobalAmbientColor(); }
void SetupCommandHost::setUseDynamicEnvmap(bool on) { m_setup.setUseDynamicEnvmap(on); }
bool SetupCommandHost::getUseDynamicEnvmap() { return m_setup.getUseDynamicEnvmap(); }
void SetupCommandHost::setCoverPlaneRemovalHeight(int32_t height) { m_setup.setCoverPlaneRemovalHeight(height); }
int32_t SetupCommandHost::getCoverPlaneRemovalHeight() { return m_setup.getCoverPlaneRemovalHeight(); }

bool SetupCommandHost::hasDisplay() { return m_setup.display != nullptr; }

bool& SetupCommandHost::displaySwitch(DisplaySwitch which) {
  GameDisplay& d = *m_setup.display;
  switch (which) {
    case DisplaySwitch::DrawObjects: return d.drawObjects;
    case DisplaySwitch::DrawTransparentObjects: return d.drawTransparentObjects;
    case DisplaySwitch::DrawOpaqueObjects: return d.drawOpaqueObjects;
    case DisplaySwitch::DrawTrees: return d.drawTrees;
    case DisplaySwitch::DrawTerrain: return d.drawTerrain;
    case DisplaySwitch::DrawTranslucent: return d.drawTranslucent;
    case DisplaySwitch::DrawSky: return d.drawSky;
    case DisplaySwitch::Wireframe: return d.wireframe;
    case DisplaySwitch::UseTrilinearFiltering: return d.useTrilinearFiltering;
    case DisplaySwitch::ExtrapolateFrame: return d.extrapolateFrame;
    case DisplaySwitch::ShowClientPredictionStatus: return d.showClientPredictionStatus;
    case DisplaySwitch::DrawFpsGraph: break;
  }
  return d.drawFpsGraph;
}

int32_t& SetupCommandHost::numberOfActiveShadows() { return m_setup.display->numberOfActiveShadows; }
void SetupCommandHost::playBink(const std::string& path, float skipTime) {
  if (m_setup.displayActive && m_setup.display) m_setup.display->playBink(path, skipTime);
}
void SetupCommandHost::createBackBufferImage() { m_setup.display->createBackBufferImage(); }
tes2::ShadowTextures* SetupCommandHost::getShadowTextures() { return m_setup.display->shadowTextures.get(); }

IHudMaps* SetupCommandHost::getHudMaps() { return m_setup.hudMaps; }
IVideoOptions* SetupCommandHost::getVideoOptions() { return m_setup.videoOptions; }
void SetupCommandHost::setShadowsSwitch(bool on) { m_setup.shadowsEnabled = on; }

}  // namespace orka::ks
