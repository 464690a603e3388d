#pragma once
// The world's registry and scheduler: object ids, the name table, the tick and
// frame passes, batched destruction of stopped objects, delayed events, the
// per-kind lists of game code, the manager camera, and the object grid with
// its spatial queries. Main thread only; it holds plain pointers to objects.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"
#include "engine/world/Culler.h"

namespace orka::tes2 {
class Frustum;
}

namespace orka::tes2::world {

class IObject;
class IObjectFilter;
class IObjectTemplate;

using ObjectMap = std::map<int32_t, IObject*>;

class IObjectManager : public IBase {
 public:
  // (x, z) corners of the playing area; levels and heights are not used.
  virtual void initGrid(const Vec2& min, const Vec2& max, int32_t levels, const Vec3& heights) = 0;
  virtual IObject* findObjectByName(const std::string& name) = 0;
  virtual void updateTick(float tickTime, int32_t group, uint32_t updateFlags) = 0;
  virtual void updateFrame(float frameTime) = 0;
  virtual void beginTick() = 0;
  virtual IObject* getObjectById(int32_t id) = 0;
  virtual IObject* getNonCollisionObjectById(int32_t id) = 0;
  virtual const ObjectMap& getCollisionObjectMap() = 0;
  virtual const ObjectMap& getNonCollisionObjectMap() = 0;

  virtual void getObjectsOnLine(const Vec3& start, const Vec3& segment, ObjectList& list,
                                IObjectFilter* filter, bool precise) = 0;
  virtual void getVisibleObjects(const Frustum& frustum, ObjectList& list, IObjectFilter* filter,
                                 bool exact, bool unused) = 0;
  virtual void getObjectsInSphere(const Vec3& centre, float radius, ObjectList& list,
                                  IObjectFilter* filter) = 0;
  virtual void getObjectsInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                                          IObjectFilter* filter) = 0;
  virtual void beginSphereQueries() = 0;
  virtual void getVisibleNonCollisionObjects(const Frustum& frustum, ObjectList& list,
                                             IObjectFilter* filter, bool exact, bool unused) = 0;
  virtual bool findObjectOnLine(IObject*& outObject, Vec3& outPoint, Vec3& outNormal, void* unused,
                                const Vec3& start, const Vec3& segment, IObjectFilter* filter) = 0;
  virtual bool isLineBlockedByChance(IObject*& outObject, Vec3& outPosition, Vec3& outDirection,
                                     void* unused, const Vec3& start, const Vec3& segment,
                                     IObjectFilter* filter, IObjectFilter* prune, float chance) = 0;
  virtual bool isLineBlocked(const Vec3& start, const Vec3& segment, IObjectFilter* filter,
                             IObjectFilter* prune, const uint32_t* lod) = 0;

  virtual IObject* getActiveObject() = 0;
  virtual void setActiveObject(IObject* object) = 0;
  virtual void destroyStoppedObjects() = 0;
  virtual void refreshTerrainSampling() = 0;
  virtual void markForGridUpdate(IObject* object) = 0;
  virtual void updateGrid() = 0;
  virtual IObject* getCamera() = 0;
  virtual ObjectList& getScratchObjectList() = 0;

  virtual int32_t addControlPoint(IObject* object) = 0;
  virtual const ObjectList& getControlPoints() = 0;
  virtual void addFlagObject(IObject* object) = 0;
  // A flag leaves the list when it goes, so the list never names freed memory.
  virtual void removeFlagObject(IObject* object) = 0;
  virtual const ObjectList& getFlagObjects() = 0;
  virtual void addPlayerControlObject(IObject* object) = 0;
  virtual const ObjectMap& getPlayerControlObjects() = 0;
  virtual void removePlayerControlObject(IObject* object) = 0;
  virtual void addProjectile(IObject* object) = 0;
  virtual const ObjectMap& getProjectiles() = 0;
  virtual void removeProjectile(IObject* object) = 0;
  virtual int32_t addObjectSpawner(IObject* object) = 0;
  virtual const ObjectMap& getObjectSpawners() = 0;
  virtual void removeObjectSpawner(IObject* object) = 0;
  virtual int32_t addSupplyDepot(IObject* object) = 0;
  virtual const ObjectMap& getSupplyDepots() = 0;
  virtual IObject* getObjectSpawnerById(int32_t id) = 0;
  virtual void removeSupplyDepot(IObject* object) = 0;
  virtual int32_t addPrecacheTemplate(IObjectTemplate* objectTemplate) = 0;
  virtual const std::list<IObjectTemplate*>& getPrecacheTemplates() = 0;
  // The list holds no reference: it is forgotten when the templates are deleted.
  virtual void clearPrecacheTemplates() = 0;
  virtual const ObjectMap& getAllObjects() = 0;

  // The event comes back as the object's handleEvent(event, data) after the delay.
  virtual void postMessage(IBase* object, int32_t event, float delay, intptr_t data = 0) = 0;
  virtual void noteRemovedObject(IObject* object) = 0;
  virtual bool hasPendingMessage(IObject* object, int32_t unused) = 0;
  virtual int32_t newObjectId() = 0;
  virtual void registerObject(IObject* object) = 0;
  virtual void unregisterObject(IObject* object) = 0;
  // The registered object of the id (the all-objects map's entry), or null.
  virtual IObject* findRegisteredObject(int32_t id) {
    const ObjectMap& all = getAllObjects();
    auto found = all.find(id);
    return found == all.end() ? nullptr : found->second;
  }
  // Moves on whenever a registered object leaves the registry or an id is
  // given to another object: while it stands, every object found by id before
  // is still registered under it. 0: not counted, ask again.
  virtual uint64_t getRegistryChanges() { return 0; }
  virtual void removeAllObjects() = 0;
  virtual void addName(IObject* object) = 0;
  virtual void removeName(IObject* object) = 0;
  virtual void addToUpdateList(IObject* object) = 0;
  virtual void removeFromUpdateList(IObject* object) = 0;
  // The object's OFHasUpdate or OFWantsFrameUpdate changed (its flags hold
  // the new value): a manager keeping the frame's walk apart refiles it.
  virtual void frameUpdateWantChanged(IObject*) {}
  // After a map restart: the update list becomes the registered objects that
  // carry OFHasUpdate, whatever drifted from the flags before.
  virtual void resetUpdateLists() = 0;
  virtual void addToGrid(IObject* object) = 0;
  virtual void noteObjectGone(IObject* object) = 0;
  virtual void removeFromGrid(IObject* object) = 0;
  virtual void objectStopped(IObject* object) = 0;
  // Must not be used: only logs.
  virtual void addDynamicObject(IObject* object) = 0;
};

// The "ObjectManager" singleton; null until the registry creates it.
extern Hook<IObjectManager*> g_objectManager;

}  // namespace orka::tes2::world
