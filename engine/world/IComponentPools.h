#pragma once
// The component kinds a simple-object template gives its objects. The physics
// subsystem owns their pools; the world reaches them through this table.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/world/IArmor.h"

namespace orka::tes2::world {

class IPhysicsNode;
class IResponsePhysics;

constexpr InterfaceId IID_IGeometryAlpha = 673937151;

class IGeometryAlpha : public IBase {
 public:
  virtual void setAlpha(uint8_t alpha) = 0;
};

enum class PhysicsNodeKind { Static, Point, Mobile };
enum class ResponseKind { Static, Point, Mobile };

// The physics subsystem's component pools; each answer carries one reference.
class IComponentPools {
 public:
  virtual ~IComponentPools() = default;
  virtual IPhysicsNode* createPhysicsNode(PhysicsNodeKind kind) = 0;
  // Null for a kind not built yet.
  virtual IResponsePhysics* createResponse(ResponseKind kind) = 0;
  virtual IArmor* createArmor(const ArmorEffectTable* effects) = 0;
};

// Null until the physics subsystem installs its pools: objects then get no
// physics, response or armor components.
extern Hook<IComponentPools*> g_componentPools;

}  // namespace orka::tes2::world
