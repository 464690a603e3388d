#pragma once
// The standard object manager (class 50012): see IObjectManager.h. The grid
// half lives in ObjectGrid.cpp, the queries in ObjectQueries.cpp.
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/NameTable.h"
#include "engine/world/UpdateList.h"

namespace orka::tes2::world {

class ObjectManager final : public RefCounted<IObjectManager> {
 public:
  ObjectManager();

  IBase* queryInterface(InterfaceId iid) override;
  void initGrid(const Vec2& min, const Vec2& max, int32_t levels, const Vec3& heights) override;
  IObject* findObjectByName(const std::string& name) override { return m_names.find(name); }
  void updateTick(float tickTime, int32_t group, uint32_t updateFlags) override;
  void updateFrame(float frameTime) override;
  void beginTick() override {}
  IObject* getObjectById(int32_t id) override;
  IObject* getNonCollisionObjectById(int32_t id) override;
  const ObjectMap& getCollisionObjectMap() override { return m_collisionObjects; }
  const ObjectMap& getNonCollisionObjectMap() override { return m_nonCollisionObjects; }

  void getObjectsOnLine(const Vec3& start, const Vec3& segment, ObjectList& list, IObjectFilter* filter,
                        bool precise) override;
  void getVisibleObjects(const Frustum& frustum, ObjectList& list, IObjectFilter* filter, bool exact,
                         bool unused) override;
  void getObjectsInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) override;
  void getObjectsInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                                  IObjectFilter* filter) override;
  void beginSphereQueries() override;
  void getVisibleNonCollisionObjects(const Frustum& frustum, ObjectList& list, IObjectFilter* filter,
                                     bool exact, bool unused) override;
  bool findObjectOnLine(IObject*& outObject, Vec3& outPoint, Vec3& outNormal, void* unused, const Vec3& start,
                        const Vec3& segment, IObjectFilter* filter) override;
  bool isLineBlockedByChance(IObject*& outObject, Vec3& outPosition, Vec3& outDirection, void* unused,
                             const Vec3& start, const Vec3& segment, IObjectFilter* filter,
                             IObjectFilter* prune, float chance) override;
  bool isLineBlocked(const Vec3& start, const Vec3& segment, IObjectFilter* filter, IObjectFilter* prune,
                     const uint32_t* lod) override;

  IObject* getActiveObject() override { return m_activeObject; }
  void setActiveObject(IObject* object) override { m_activeObject = object; }
  void destroyStoppedObjects() override;
  void refreshTerrainSampling() override;
  void markForGridUpdate(IObject* object) override { m_pendingGridUpdates.push_back(object); }
  void updateGrid() override;
  IObject* getCamera() override;
  ObjectList& getScratchObjectList() override {
    m_scratch.clear();
    return m_scratch;
  }

  int32_t addControlPoint(IObject* object) override;
  const ObjectList& getControlPoints() override { return m_controlPoints; }
  void addFlagObject(IObject* object) override { m_flagObjects.push_back(object); }
  void removeFlagObject(IObject* object) override { std::erase(m_flagObjects, object); }
  const ObjectList& getFlagObjects() override { return m_flagObjects; }
  void addPlayerControlObject(IObject* object) override;
  const ObjectMap& getPlayerControlObjects() override { return m_playerControlObjects; }
  void removePlayerControlObject(IObject* object) override;
  void addProjectile(IObject* object) override;
  const ObjectMap& getProjectiles() override { return m_projectiles; }
  void removeProjectile(IObject* object) override;
  int32_t addObjectSpawner(IObject* object) override;
  const ObjectMap& getObjectSpawners() override { return m_objectSpawners; }
  void removeObjectSpawner(IObject* object) override;
  int32_t addSupplyDepot(IObject* object) override;
  const ObjectMap& getSupplyDepots() override { return m_supplyDepots; }
  IObject* getObjectSpawnerById(int32_t id) override;
  void removeSupplyDepot(IObject* object) override;
  int32_t addPrecacheTemplate(IObjectTemplate* objectTemplate) override;
  const std::list<IObjectTemplate*>& getPrecacheTemplates() override { return m_precacheTemplates; }
  void clearPrecacheTemplates() override { m_precacheTemplates.clear(); }
  const ObjectMap& getAllObjects() override { return m_allObjects; }
  IObject* findRegisteredObject(int32_t id) override {
    auto found = m_objectsById.find(id);
    return found == m_objectsById.end() ? nullptr : found->second;
  }

  void postMessage(IBase* object, int32_t event, float delay, intptr_t data = 0) override;
  void noteRemovedObject(IObject* object) override;
  bool hasPendingMessage(IObject* object, int32_t unused) override;
  int32_t newObjectId() override { return ++m_idCounter; }
  void registerObject(IObject* object) override;
  void unregisterObject(IObject* object) override;
  uint64_t getRegistryChanges() override { return m_registryChanges; }
  void removeAllObjects() override;
  void addName(IObject* object) override;
  void removeName(IObject* object) override;
  void addToUpdateList(IObject* object) override;
  void removeFromUpdateList(IObject* object) override;
  void frameUpdateWantChanged(IObject* object) override { refileFrameUpdate(object); }
  void resetUpdateLists() override;
  void addToGrid(IObject* object) override;
  void noteObjectGone(IObject*) override {}
  void removeFromGrid(IObject* object) override;
  void objectStopped(IObject* object) override;
  void addDynamicObject(IObject* object) override;

  // The cullers in their roles (null when the registry could not make one).
  Culler* staticCuller() const { return m_staticCuller; }
  Culler* dynamicCuller() const { return m_dynamicCuller; }
  Culler* staticNonCollisionCuller() const { return m_noCollisionStatic; }
  Culler* dynamicNonCollisionCuller() const { return m_noCollisionDynamic; }
  bool isStaticTreeBuilt() const { return m_staticTreeBuilt; }

 private:
  ~ObjectManager() override;

  // A delayed event; nodes come from the event pool.
  struct PendingEvent {
    PendingEvent* next;
    double due;
    IObject* object;
    int32_t event;
    intptr_t data;
  };

  void walkUpdateList(bool frame, float time, int32_t group, uint32_t updateFlags);
  void applyDeferredRemovals();
  void refileFrameUpdate(IObject* object);
  bool wantsFrameWalk(IObject* object);
  void noteForPurge(IObject* object);
  void purgeEvents();
  void deliverEvents(float tickTime);
  template <class Predicate>
  void removeEventsIf(Predicate predicate);
  void clearEvents();
  bool isRegistered(int32_t id, IObject* object) const;

  // Grid.
  Culler* cullerFor(IObject* object) const;
  void enterCuller(IObject* object);
  void moveInCuller(IObject* object);
  void leaveCuller(IObject* object);
  void offerMobile(const ObjectMap& map, bool notifyAi);
  void expandChildren(ObjectList& list, size_t count, IObjectFilter* filter);
  void appendChildren(IObject* first, ObjectList& list, IObjectFilter* filter);
  void drawingCut(ObjectList& visible, ObjectList& result, IObjectFilter* filter, const Frustum& frustum);
  void visibleQuery(Culler* first, Culler* second, const Frustum& frustum, ObjectList& list,
                    IObjectFilter* filter, bool exact);
  void gatherLinePairs(const Vec3& start, const Vec3& segment);
  float sampleTerrainShadow(IObject* object);
  void sampleObject(IObject* object);

  Culler* m_dynamicCuller = nullptr;
  bool m_staticTreeBuilt = false;
  Culler* m_staticCuller = nullptr;
  Culler* m_noCollisionStatic = nullptr;
  Culler* m_noCollisionDynamic = nullptr;
  IObject* m_activeObject = nullptr;
  NameTable m_names;
  bool m_walking = false;
  std::vector<std::pair<int32_t, IObject*>> m_deferredRemovals;
  UpdateList m_updateList;
  // The update list's entries whose objects want a frame update (a few
  // dozen of the level's hundreds): the frame's walk follows them alone.
  UpdateList m_frameList;
  std::vector<std::pair<int32_t, IObject*>> m_deferredFrameRemovals;
  ObjectMap m_collisionObjects;
  ObjectMap m_mobileCollisionObjects;
  ObjectMap m_nonCollisionObjects;
  ObjectMap m_mobileNonCollisionObjects;
  ObjectList m_pendingGridUpdates;
  ObjectList m_gridScratch;
  LinePairList m_pairs;
  ObjectMap m_allObjects;
  // The same entries hashed: the frame's lookups by id need no tree walk.
  std::unordered_map<int32_t, IObject*> m_objectsById;
  ObjectList m_stopped[2];
  int m_currentStopped = 0;
  ObjectList m_scratch;
  int32_t m_idCounter = 0;
  uint64_t m_registryChanges = 1;
  IObject* m_camera = nullptr;
  ObjectList m_controlPoints;
  ObjectList m_flagObjects;
  ObjectMap m_objectSpawners;
  ObjectMap m_supplyDepots;
  ObjectMap m_playerControlObjects;
  ObjectMap m_projectiles;
  std::list<IObjectTemplate*> m_precacheTemplates;
  // Double: a float clock stops advancing by a tick after some days of running.
  double m_eventClock = 0.0;
  PendingEvent* m_pendingEvents = nullptr;  // sorted by due time
  int32_t m_pendingCount = 0;
  BlockPool m_eventPool{sizeof(PendingEvent), 1024};
  ObjectList m_removedObjects;
  bool m_resetting = false;
};

}  // namespace orka::tes2::world
