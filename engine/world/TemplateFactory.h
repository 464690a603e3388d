#pragma once
// The class-registry factory of a template kind: no aggregation; a new
// template asked for the interface, released again when it has none.
#include "engine/core/IBase.h"

namespace orka::tes2::world {

template <class T>
IBase* createTemplateClass(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  T* made = new T();
  IBase* answer = made->queryInterface(iid);
  if (!answer) made->release();
  return answer;
}

}  // namespace orka::tes2::world
