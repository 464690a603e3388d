#pragma once
// Keeps the mobile nodes in a list linked through the nodes themselves (the
// last added first) and updates them once per physics tick. It holds no
// references: a node leaves the list before it is released.
#include "engine/core/RefCounted.h"
#include "engine/world/IPhysicsComponents.h"

namespace orka::tes2::world {

class ManagedPhysicsNode;

class PhysicsNodeManager final : public RefCounted<IPhysicsNodeManager> {
 public:
  ~PhysicsNodeManager() override;
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IPhysicsNodeManager ? this : nullptr;
  }
  void addNode(IPhysicsNode* node) override;
  void removeNode(IPhysicsNode* node) override;
  void update(float dt, IPhysicsNode* node) override;
  std::string& printNodeInfo(std::string& out) override;

  int count() const { return m_count; }
  // Takes a listed node out; what removeNode and a dying node call.
  void unlink(ManagedPhysicsNode* node);

 private:
  ManagedPhysicsNode* m_first = nullptr;
  int m_count = 0;
};

}  // namespace orka::tes2::world
