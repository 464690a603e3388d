#pragma once
// The networkable module: the networkable classes and the info manager for
// the class registry, the networkable and snapshot pools, and the console
// commands of NetworkableInfo and Game.globalPredictionMode.
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::net {

class NetworkableModule final : public RefCountedModule {
 public:
  // In the registry's order; a kind whose factory has not been built yet is
  // left out.
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createNetworkableModule();

// Sets the factory of a listed kind (the game's kinds, which the engine
// cannot name); false for an id the list does not hold. Takes effect for
// class lists asked for afterwards.
bool setNetworkableFactory(ClassId classId, ClassFactory factory);

// What a template-made object asks for its networkable (world::g_makeObjectNetworkable).
IBase* makeObjectNetworkable(world::IObject* object, ClassId classId, const std::string& infoName);

// Applied by the spring networkable to received state; on by default.
extern bool g_enableSpringFix;

}  // namespace orka::tes2::net
