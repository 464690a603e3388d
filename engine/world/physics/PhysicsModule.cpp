#include "engine/geom/Wind.h"
#include "engine/world/physics/PhysicsModule.h"

#include "engine/core/ModuleBase.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/ManagedPhysicsNode.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/physics/PointPhysicsNode.h"
#include "engine/world/physics/PointResponsePhysics.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "engine/world/physics/StaticPhysicsNode.h"
#include "engine/world/physics/StaticResponsePhysics.h"

namespace orka::tes2::world {

namespace {

IBase* createSystem(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* system = new PhysicsSystem();
  IBase* answer = system->queryInterface(iid);
  if (answer) answer->addRef();
  system->release();
  return answer;
}

IBase* createNodeManager(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* manager = new PhysicsNodeManager();
  IBase* answer = manager->queryInterface(iid);
  if (answer) answer->addRef();
  manager->release();
  return answer;
}

IBase* createNode(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  IPhysicsNode* node = PhysicsNode::make<PhysicsNode>();
  IBase* answer = node->queryInterface(iid);
  if (answer) answer->addRef();
  node->release();
  return answer;
}

IBase* createResponse(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  IResponsePhysics* response = new ResponsePhysics();
  IBase* answer = response->queryInterface(iid);
  if (answer) answer->addRef();
  response->release();
  return answer;
}

IBase* createResponseManager(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* manager = new ResponsePhysicsManager();
  IBase* answer = manager->queryInterface(iid);
  if (answer) answer->addRef();
  manager->release();
  return answer;
}

class PhysicsModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_PhysicsSystem, "orka.tes2.world.PhysicsSystem.Basic", &createSystem});
    list.push_back({CLSID_PhysicsNode, "orka.tes2.world.PhysicsNode.Basic", &createNode});
    list.push_back({CLSID_PhysicsNodeManager, "orka.tes2.world.PhysicsNodeManager.Basic", &createNodeManager});
    list.push_back({CLSID_ResponsePhysics, "orka.tes2.world.ResponsePhysics.Basic", &createResponse});
    list.push_back(
        {CLSID_ResponsePhysicsManager, "orka.tes2.world.ResponsePhysicsManager.Basic", &createResponseManager});
  }
  bool init() override {
    createPhysicsPools();
    defineGripConstants();
    g_componentPools = &physicsComponentPools();
    // Particles drift with the physics system's wind.
    geom::setWindSource(&systemWind);
    return true;
  }
  bool shutdown() override {
    if (g_componentPools == &physicsComponentPools()) g_componentPools = nullptr;
    geom::setWindSource(nullptr);
    releasePhysicsPools();
    return true;
  }
};

class PhysicsComponentPools final : public IComponentPools {
 public:
  IPhysicsNode* createPhysicsNode(PhysicsNodeKind kind) override {
    switch (kind) {
      case PhysicsNodeKind::Static: return new StaticPhysicsNode();
      case PhysicsNodeKind::Point: return new PointPhysicsNode();
      case PhysicsNodeKind::Mobile: return PhysicsNode::make<PhysicsNode>();
    }
    return nullptr;
  }
  IResponsePhysics* createResponse(ResponseKind kind) override {
    switch (kind) {
      case ResponseKind::Static: return new StaticResponsePhysics();
      case ResponseKind::Mobile: return new ResponsePhysics();
      case ResponseKind::Point: return new PointResponsePhysics();
    }
    return nullptr;
  }
  IArmor* createArmor(const ArmorEffectTable* effects) override { return Armor::create(effects); }
};

}  // namespace

IComponentPools& physicsComponentPools() {
  static PhysicsComponentPools pools;
  return pools;
}

IModule* createPhysicsModule() { return new PhysicsModule(); }

}  // namespace orka::tes2::world
