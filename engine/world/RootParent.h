#pragma once
// The root look-up, inline so that libraries that do not link the world
// (sound) can follow an object's root through the interface alone.
#include "engine/world/IObject.h"

namespace orka::tes2::world {

// A plain object is its own root; composite objects fill their root cache.
inline IObject* getRootParent(IObject* object) {
  if (!object) return nullptr;
  if (object->getClassId() == CLSID_Object) return object;
  if (object->getFlags() & OFRoot) {
    object->setRootParentCache(object);
    return object;
  }
  if (IObject* cached = object->getRootParentCache()) return cached;
  IObject* parent = object->getParent();
  // An object without OFRoot always has a parent; be safe if one does not.
  IObject* root = parent ? getRootParent(parent) : object;
  object->setRootParentCache(root);
  return root;
}

}  // namespace orka::tes2::world
