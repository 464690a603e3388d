#pragma once
// The standard portal manager: a table of passers with the point where each
// was at the last tick, the set of cells, and the global listeners.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/PortalComponents.h"

namespace orka::tes2 {
class DebugLineDrawer;
}

namespace orka::tes2::world {

class PortalManager final : public RefCounted<IPortalManager> {
 public:
  PortalManager();
  IBase* queryInterface(InterfaceId iid) override;

  void registerPasser(IObject* object, const Vec3& offset) override;
  void unregisterPasser(IObject* object) override;
  void registerCell(IObject* object) override;
  void unregisterCell(IObject* object) override;
  void addListener(int32_t kind, IPortalListener* listener) override { m_listeners.add(kind, listener); }
  void removeListener(int32_t kind, IPortalListener* listener) override { m_listeners.remove(kind, listener); }
  bool addPasserListener(int32_t kind, IObject* passer, IPortalListener* listener) override;
  bool removePasserListener(int32_t kind, IObject* passer, IPortalListener* listener) override;
  bool addCellListener(int32_t kind, IObject* cell, IPortalListener* listener) override;
  bool removeCellListener(int32_t kind, IObject* cell, IPortalListener* listener) override;
  void update(float tickTime) override;
  void drawDebug() override;

  bool getShowStats() const { return m_showStats; }
  void setShowStats(bool on) { m_showStats = on; }
  int32_t getDebugLevel() const { return m_debugLevel; }
  void setDebugLevel(int32_t level) { m_debugLevel = level; }
  bool hasDebugDrawer() const { return m_drawer != nullptr; }

  struct Crossing {
    int32_t portalId;
    Vec3 normal;
    Vec3 point;
    IObject* cell;
    PortalCell* component;
    float parameter;
  };
  // The portal of the cell that the stretch enters (or, with entering clear,
  // leaves) through nearest from; appended to the list.
  const Crossing* findPortalCrossing(std::vector<Crossing>& list, IObject* cell, const Vec3& from, const Vec3& to,
                                     bool entering);

 private:
  ~PortalManager() override;

  struct PasserEntry {
    Vec3 lastPosition;
    PortalPasser* component;
  };
  void drawPortals(IObject* object, uint32_t outline, uint32_t normal);

  std::map<IObject*, std::unique_ptr<PasserEntry>> m_passers;
  std::set<IObject*> m_cells;
  PortalListenerSets m_listeners;
  bool m_showStats = false;
  int32_t m_debugLevel = 0;
  std::unique_ptr<DebugLineDrawer> m_drawer;
};

}  // namespace orka::tes2::world
