#pragma once
// The components the portal manager puts into its passers and cells.
#include <array>
#include <set>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/IPortalManager.h"

namespace orka::tes2::world {

// Listeners by event kind; each listener once per kind.
class PortalListenerSets {
 public:
  void add(int32_t kind, IPortalListener* listener);
  void remove(int32_t kind, IPortalListener* listener);
  void dispatch(const PortalEvent& event) const;

 private:
  std::array<std::set<IPortalListener*>, 2> m_sets;
};

class PortalPasser final : public RefCounted<IBase> {
 public:
  explicit PortalPasser(const Vec3& offset) : m_offset(offset) {}
  IBase* queryInterface(InterfaceId iid) override;
  IObject* getCurrentCell() const { return m_currentCell; }
  void setCurrentCell(IObject* cell) { m_currentCell = cell; }
  const Vec3& getOffset() const { return m_offset; }
  PortalListenerSets& listeners() { return m_listeners; }

 private:
  ~PortalPasser() override = default;
  Vec3 m_offset;
  IObject* m_currentCell = nullptr;
  PortalListenerSets m_listeners;
};

class PortalCell final : public RefCounted<IBase> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  // Appends every passer inside.
  void getPassers(std::vector<IObject*>& out) const { out.insert(out.end(), m_passers.begin(), m_passers.end()); }
  void addPasser(IObject* passer) { m_passers.insert(passer); }
  void removePasser(IObject* passer) { m_passers.erase(passer); }
  PortalListenerSets& listeners() { return m_listeners; }

 private:
  ~PortalCell() override = default;
  std::set<IObject*> m_passers;
  PortalListenerSets m_listeners;
};

PortalPasser* portalPasserOf(IObject* object);
PortalCell* portalCellOf(IObject* object);

}  // namespace orka::tes2::world
