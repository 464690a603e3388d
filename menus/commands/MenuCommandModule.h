#pragma once
// The module of the menu-facing console commands: the "game" commands with
// which the front-end pages' settings files and the server list file set the
// pages' values, and the GUI's "Menu" object. It sits in the program's module
// table behind the game module, so where both declare a name the game's
// command is found first.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ModuleBase.h"

namespace orka::ks {

class MenuCommandModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>&) override {}
  // Keeps the game's GUI classes in the program, connects the mod folder the
  // movie node reads, registers the command list in the order of construction; true.
  bool init() override;
  // The commands stay registered until the program ends; true.
  bool shutdown() override { return true; }
};

tes2::IModule* createMenuCommandModule();

// The list every menu-facing "game" command appends itself to.
tes2::ConsoleCommandList& menuCommandList();

}  // namespace orka::ks
