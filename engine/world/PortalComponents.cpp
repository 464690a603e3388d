#include "engine/world/PortalComponents.h"

#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::world {

void PortalListenerSets::add(int32_t kind, IPortalListener* listener) {
  if (kind == 0 || kind == 1) m_sets[static_cast<size_t>(kind)].insert(listener);
}

void PortalListenerSets::remove(int32_t kind, IPortalListener* listener) {
  if (kind == 0 || kind == 1) m_sets[static_cast<size_t>(kind)].erase(listener);
}

void PortalListenerSets::dispatch(const PortalEvent& event) const {
  int32_t kind = event.getKind();
  if (kind != 0 && kind != 1) return;
  // A copy: a listener may leave the set while it is told.
  const std::set<IPortalListener*> listeners = m_sets[static_cast<size_t>(kind)];
  for (IPortalListener* listener : listeners) listener->onPortalEvent(event);
}

IBase* PortalPasser::queryInterface(InterfaceId iid) { return (iid == IID_IBase || iid == CIPortalPasser) ? this : nullptr; }

IBase* PortalCell::queryInterface(InterfaceId iid) { return (iid == IID_IBase || iid == CIPortalCell) ? this : nullptr; }

PortalPasser* portalPasserOf(IObject* object) {
  return object ? static_cast<PortalPasser*>(object->getComponent(CIPortalPasser, CIPortalPasser)) : nullptr;
}

PortalCell* portalCellOf(IObject* object) {
  return object ? static_cast<PortalCell*>(object->getComponent(CIPortalCell, CIPortalCell)) : nullptr;
}

}  // namespace orka::tes2::world
