#pragma once
// The game layer's module: the game server, the game client and the game's
// player class, and the command list of every game console object.
#include "engine/core/ModuleBase.h"

namespace orka::ks {

class GameModule final : public tes2::RefCountedModule {
 public:
  void getClassList(std::vector<tes2::ClassEntry>& list) override;
  // Registers the command list and the player class name "KsPlayer"; true.
  bool init() override;
  // Unregisters nothing: the commands answer until the program ends; true.
  bool shutdown() override;
};

tes2::IModule* createGameModule();

// The hooks the game's objects answer for the engine (a projectile's shooter,
// a seated soldier's skeleton); off takes them back.
void installGameHooks(bool on);

// The class factories of 121002 and 121003: none with an outer object, none
// when the root does not answer the interface.
tes2::IBase* createGameServer(tes2::InterfaceId iid, tes2::IBase* outer);
tes2::IBase* createGameClient(tes2::InterfaceId iid, tes2::IBase* outer);

}  // namespace orka::ks
