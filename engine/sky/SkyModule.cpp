#include "engine/sky/SkyModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/sky/Sky.h"
#include "engine/world/SunLight.h"

namespace orka::tes2::sky {

namespace {

// The module's classes in registration order.
const std::vector<ClassEntry>& moduleClasses() {
  static const std::vector<ClassEntry> s_classes = [] {
    std::vector<ClassEntry> list;
    fx::addFontClass(list);
    return list;
  }();
  return s_classes;
}

Vec3 skySunLightDirection() { return sky().sunLightDirection; }

}  // namespace

void SkyModule::getClassList(std::vector<ClassEntry>& list) {
  list.insert(list.end(), moduleClasses().begin(), moduleClasses().end());
}

bool SkyModule::init() {
  consoleDictionary().registerCommands(getModuleCommandList("sky"));
  world::setSunLightSource(&skySunLightDirection);
  return true;
}

bool SkyModule::shutdown() {
  // The commands stay registered; the world stops reading the sky.
  world::setSunLightSource(nullptr);
  return true;
}

IModule* createSkyModule() { return new SkyModule(); }

}  // namespace orka::tes2::sky
