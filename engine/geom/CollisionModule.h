#pragma once
// The collision module: the simple and grid collision meshes and the portal
// mesh, created by class id when mesh files name them.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::geom {

class CollisionModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
};

IModule* createCollisionModule();

}  // namespace orka::tes2::geom
