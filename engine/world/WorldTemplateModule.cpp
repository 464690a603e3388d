#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/Camera.h"
#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/RotationalBundle.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/ObjectTemplateManager.h"
#include "engine/world/TemplateFactory.h"
#include "engine/world/TemplateProperty.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

// The engine's kinds in the order their type names are filed.
const struct {
  ClassId classId;
  const char* typeName;
} c_engineTypes[] = {{CLSID_BundleTemplate, "Bundle"},
                     {CLSID_CameraTemplate, "Camera"},
                     {CLSID_EntryPointTemplate, "EntryPoint"},
                     {CLSID_RotationalBundleTemplate, "RotationalBundle"},
                     {CLSID_SimpleObjectTemplate, "SimpleObject"},
                     {CLSID_SpawnPointTemplate, "SpawnPoint"},
                     {CLSID_FreeCameraTemplate, "FreeCamera"}};

}  // namespace

void WorldTemplateModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_ObjectTemplateManager, "orka.tes2.world.ObjectTemplateManager.Standard",
                  &createTemplateClass<ObjectTemplateManager>});
  list.push_back({CLSID_SimpleObjectTemplate, "orka.tes2.world.ObjectTemplate.SimpleObject",
                  &createTemplateClass<SimpleObjectTemplate>});
  list.push_back({CLSID_BundleTemplate, "orka.tes2.world.ObjectTemplate.Bundle", &createTemplateClass<BundleTemplate>});
  list.push_back({CLSID_RotationalBundleTemplate, "orka.tes2.world.ObjectTemplate.RotationalBundle",
                  &createTemplateClass<RotationalBundleTemplate>});
  list.push_back({CLSID_CameraTemplate, "orka.tes2.world.ObjectTemplate.Camera", &createTemplateClass<CameraTemplate>});
  list.push_back({CLSID_EntryPointTemplate, "orka.tes2.world.ObjectTemplate.EntryPoint",
                  &createTemplateClass<EntryPointTemplate>});
  list.push_back({CLSID_SpawnPointTemplate, "orka.tes2.world.ObjectTemplate.SpawnPoint",
                  &createTemplateClass<SpawnPointTemplate>});
  list.push_back({CLSID_FreeCameraTemplate, "orka.tes2.world.ObjectTemplate.FreeCamera",
                  &createTemplateClass<FreeCameraTemplate>});
}

bool WorldTemplateModule::init() {
  consoleDictionary().registerCommands(templateCommandList());
  defineGripConstants();
  registerEngineTemplateTypes();
  return true;
}

void registerEngineTemplateTypes() {
  if (g_objectTemplateManager)
    for (const auto& entry : c_engineTypes) g_objectTemplateManager->registerTemplateType(entry.classId, entry.typeName);
}

bool WorldTemplateModule::shutdown() {
  consoleDictionary().unregisterCommands(templateCommandList());
  return true;
}

IModule* createWorldTemplateModule() { return new WorldTemplateModule(); }

}  // namespace orka::tes2::world
