#include "glyx/Release.h"

#include "glyx/Object.h"

namespace orka::glyx {

bool disposeObject(Object* object) {
  if (!object->release()) return false;
  object->getClassInfo()->removeInstance();
  object->deleteObject();
  return true;
}

bool createInto(System& system, Object** slot, ClassInfo* cls) {
  if (Object* old = *slot) {
    *slot = nullptr;
    disposeObject(old);
  }
  if (!cls || !isDerivedFrom(cls, &Object::staticClassInfo())) return false;
  auto* created = static_cast<Object*>(cls->createInstance());
  if (!created) return false;
  if (!created->acquire()) {
    disposeObject(created);
    return false;
  }
  *slot = created;
  cls->addInstance();
  if (!created->onCreate(system)) {
    releaseReference(system, slot);
    return false;
  }
  return true;
}

bool releaseReference(System& system, Object** slot) {
  ReleaseVisitor visitor(false);
  return visitor.visitObject(system, slot, "", nullptr);
}

bool releaseDeep(System& system, Object** slot) {
  ReleaseVisitor visitor(true);
  return visitor.visitObject(system, slot, "", nullptr);
}

bool ReleaseVisitor::visitList(System& system, ListField* list, const char*) {
  return !list || list->releaseAll(system);
}

bool ReleaseVisitor::releaseOwned(System& system, Object* object) {
  if (!m_walked.insert(object).second) return true;
  return object->visitOwned(system, *this);
}

bool ReleaseVisitor::visitObject(System& system, Object** field, const char*, ClassInfo*) {
  Object* target = *field;
  if (!target) return true;
  *field = nullptr;
  if (target->getName()) {
    if (!m_deep) return true;
    bool owned = releaseOwned(system, target);
    *field = target;
    return owned;
  }
  // What it owns goes first; it is disposed of even when that fails, so only
  // the part that refused stays behind.
  bool owned = target->visitOwned(system, *this);
  return disposeObject(target) && owned;
}

}  // namespace orka::glyx
