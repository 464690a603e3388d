#pragma once
// The decal manager that objects with decal emitters get their decal list
// from. The effects make the one manager; the world only asks it for lists.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"
#include "engine/world/IObject.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_IDecalList = 50500;  // also the component id (CIDecalEmitter)
constexpr InterfaceId IID_IDecalManager = 50501;
constexpr InterfaceId IID_IObjectComponent = IID_IComponentOwner;  // 50043

// An object component that can also name its owner.
class IObjectComponent : public IComponentOwner {
 public:
  virtual IObject* getOwner() = 0;
};

class IDecalList : public IBase {
 public:
  // A mark at position with the surface direction; value is kept with it.
  virtual void addDecal(const Vec3& position, const Vec3& direction, int32_t value) = 0;
  virtual void setOwner(IObject* owner) = 0;
  virtual IObject* getOwner() = 0;
};

class IDecalManager : public IBase {
 public:
  // A new list held by the manager; the caller gets no reference of its own.
  virtual IDecalList* createDecalList() = 0;
  virtual void draw(uint32_t flags) = 0;
};

// The live manager, or null; set and cleared by the manager itself.
extern Hook<IDecalManager*> g_decalManager;

}  // namespace orka::tes2::world
