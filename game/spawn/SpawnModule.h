#pragma once
// The spawn module: the game's spawn point template and spawn point manager
// classes, the "SpawnPoint" type name (filed after the world's, so scripts
// get the game's kind) and the SpawnPointManager console object.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ModuleBase.h"

namespace orka::ks {

constexpr tes2::ClassId CLSID_KsSpawnPoint = 38045;

tes2::ConsoleCommandList& spawnCommandList();

class SpawnModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

tes2::IModule* createSpawnModule();
// Files "SpawnPoint" under the game's spawn point class.
void registerSpawnTemplateTypes();
// Start-up, after every module is initialised: the world's spawn point manager
// singleton becomes the game's. Answers the new singleton, or null.
tes2::IBase* replaceSpawnPointManager();

}  // namespace orka::ks
