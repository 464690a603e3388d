#pragma once
// The module of the game's template kinds: their class rows, their short type
// names with the template manager, the game's console constants and the
// command list of the game's console objects (ObjectTemplate, Object,
// objectiveManager, Admin, Soldier), whose static commands append themselves.
#include <span>
#include <utility>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ModuleBase.h"

namespace orka::ks {

tes2::ConsoleCommandList& gameTemplateCommandList();

// The game's console constants in the order they are defined.
std::span<const std::pair<const char*, int32_t>> gameConsoleConstants();

class GameTemplateModule final : public tes2::RefCountedModule {
 public:
  // The kinds that are built, in the order of the kind table.
  void getClassList(std::vector<tes2::ClassEntry>& list) override;
  // Registers the command list, files the type names of the built kinds and
  // defines the constants (a name already defined is left as it was).
  bool init() override;
  bool shutdown() override;
};

tes2::IModule* createGameTemplateModule();
// Files the short type names of the built kinds with the template manager.
void registerGameTemplateTypes();

}  // namespace orka::ks
