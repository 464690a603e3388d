#pragma once
// The io library's module: its classes (control maps and their manager, the
// null input device manager, the null resource and cache managers), the eight
// io singletons, and at init the io console commands, the engine clock and the
// console constants of both consoles.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ModuleBase.h"

namespace orka::tes2::io {

class IoModule : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  void getSingletonList(std::vector<SingletonEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createIoModule();

// The input library's module: the platform input device manager class.
class InputModule : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
};

IModule* createInputModule();

// The console constants that the io module defines, as (name, value) in the
// order of definition: build flags, log levels, control-map modes, access
// levels, game inputs, the networking value, player inputs.
const std::vector<std::pair<std::string, std::string>>& ioConsoleConstants();
// Defines them in the main console and then in the network console.
void defineIoConsoleConstants();

}  // namespace orka::tes2::io
