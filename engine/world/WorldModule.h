#pragma once
// The world module names the seven world singletons for the class registry,
// registers the world command batch and the short display names of the
// world's argument types. The world object module registers the object,
// manager and culler classes, makes the object and matrix pools and the
// command Terrain.refreshTerrainSampling.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/Hook.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_ISpawnPointManager = 50310;
constexpr ClassId CLSID_SpawnPointManager = 50311;
constexpr ClassId CLSID_GameSpawnPointManager = 50312;

// The "SpawnPointManager" singleton; null until the registry creates it.
extern Hook<IBase*> g_spawnPointManager;

// The command list of the world batch (Player, Physics, ObjectGrid and the
// world commands of ObjectTemplate and Object) that other sources fill.
ConsoleCommandList& worldCommandBatch();

class WorldModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  void getSingletonList(std::vector<SingletonEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

class WorldObjectModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

// The engine template module: the template manager and the engine's template
// kinds with their short type names, and the template property commands.
class WorldTemplateModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createWorldModule();
IModule* createWorldTemplateModule();
// Files the engine's template kinds under their type names with the template manager.
void registerEngineTemplateTypes();
IModule* createWorldObjectModule();

}  // namespace orka::tes2::world
