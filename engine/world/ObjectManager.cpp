#include "engine/world/ObjectManager.h"

#include <algorithm>
#include <new>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::world {

namespace {

Culler* makeCuller(ClassId classId, const char* failure) {
  IBase* made = g_classManager ? g_classManager->createInstance(classId, IID_Culler, nullptr) : nullptr;
  if (!made) ORKA_LOG(DTError) << failure;
  return static_cast<Culler*>(made);
}

template <class List>
void nullOut(List& list, IObject* object) {
  std::replace(list.begin(), list.end(), object, static_cast<IObject*>(nullptr));
}

void eraseIfHolds(ObjectMap& map, int32_t id, IObject* object) {
  auto it = map.find(id);
  if (it != map.end() && it->second == object) map.erase(it);
}

}  // namespace

ObjectManager::ObjectManager() {
  m_staticCuller = makeCuller(CLSID_BinTreeCuller, "can't create static culler");
  m_dynamicCuller = makeCuller(CLSID_QuadTreeCuller, "can't create dynamic culler");
  m_noCollisionStatic = makeCuller(CLSID_BinTreeCuller, "can't create noCollisionCuller culler");
  m_noCollisionDynamic = makeCuller(CLSID_QuadTreeCuller, "can't create dynamic culler");
  m_removedObjects.reserve(128);
  m_pendingGridUpdates.reserve(512);
  m_deferredRemovals.reserve(64);
  m_gridScratch.reserve(128);
  m_pairs.reserve(128);
}

ObjectManager::~ObjectManager() {
  removeAllObjects();
  for (Culler* culler : {m_staticCuller, m_dynamicCuller, m_noCollisionStatic, m_noCollisionDynamic})
    if (culler) culler->release();
}

IBase* ObjectManager::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IObjectManager || iid == IID_IObjectManagerObjects) ? this : nullptr;
}

bool ObjectManager::isRegistered(int32_t id, IObject* object) const {
  auto it = m_allObjects.find(id);
  return it != m_allObjects.end() && it->second == object;
}

void ObjectManager::updateTick(float tickTime, int32_t group, uint32_t updateFlags) {
  walkUpdateList(false, tickTime, group, updateFlags);
  purgeEvents();
  destroyStoppedObjects();
  deliverEvents(tickTime);
}

void ObjectManager::updateFrame(float frameTime) { walkUpdateList(true, frameTime, 0, 0); }

void ObjectManager::walkUpdateList(bool frame, float time, int32_t group, uint32_t updateFlags) {
  m_walking = true;
  if (frame) {
    m_frameList.walk([&](IObject* object) {
      if (!object) return;
      // A want dropped during the walk leaves the frame list after it.
      const uint32_t flags = object->getFlags();
      if (!(flags & OFDisabled) && (flags & OFWantsFrameUpdate)) object->frameUpdate(time);
    });
  } else {
    m_updateList.walk([&](IObject* object) {
      if (!object || (object->getFlags() & OFDisabled)) return;
      if (object->getUpdateGroup() == group) object->update(time, updateFlags);
    });
  }
  m_walking = false;
  applyDeferredRemovals();
}

void ObjectManager::applyDeferredRemovals() {
  for (const auto& [id, object] : m_deferredRemovals) m_updateList.erase(id);
  // Entries of objects that went away during the walk.
  m_updateList.eraseNulls();
  // What left the update list, or stopped wanting a frame update, during the
  // walk: asked again now, as its last change left it. A nulled frame entry
  // (its object gone) is never asked.
  auto recheck = [this](int32_t id, IObject* object) {
    UpdateList::Entry* entry = m_frameList.find(id);
    if (entry && entry->object == object && !wantsFrameWalk(object)) m_frameList.erase(id);
  };
  for (const auto& [id, object] : m_deferredRemovals) recheck(id, object);
  for (const auto& [id, object] : m_deferredFrameRemovals) recheck(id, object);
  m_deferredRemovals.clear();
  m_deferredFrameRemovals.clear();
  m_frameList.eraseNulls();
}

bool ObjectManager::wantsFrameWalk(IObject* object) {
  if (!(object->getFlags() & OFWantsFrameUpdate)) return false;
  UpdateList::Entry* entry = m_updateList.find(object->getId());
  return entry && entry->object == object;
}

void ObjectManager::refileFrameUpdate(IObject* object) {
  const int32_t id = object->getId();
  if (wantsFrameWalk(object)) {
    m_frameList.set(id, object);
    if (m_walking)
      std::erase_if(m_deferredFrameRemovals, [object](const auto& entry) { return entry.second == object; });
    return;
  }
  UpdateList::Entry* entry = m_frameList.find(id);
  if (!entry || entry->object != object) return;
  // Entries stay put under a walk; the walk's own flag test skips it meanwhile.
  if (m_walking)
    m_deferredFrameRemovals.emplace_back(id, object);
  else
    m_frameList.erase(id);
}

void ObjectManager::addToUpdateList(IObject* object) {
  // Back on the list in the walk that took it off: the deferred removal must
  // not drop it afterwards, or it keeps its flag and is never updated again.
  if (m_walking) std::erase_if(m_deferredRemovals, [object](const auto& entry) { return entry.second == object; });
  m_updateList.set(object->getId(), object);
  refileFrameUpdate(object);
}

void ObjectManager::removeFromUpdateList(IObject* object) {
  if (m_walking) {
    // Still walked this time, as its update-list entry is; the frame entry
    // follows at the walk's end.
    m_deferredRemovals.emplace_back(object->getId(), object);
  } else {
    m_updateList.erase(object->getId());
    refileFrameUpdate(object);
  }
}

void ObjectManager::resetUpdateLists() {
  // Rebuilding under a walk would pull the list from under it.
  if (m_walking) return;
  m_deferredRemovals.clear();
  m_deferredFrameRemovals.clear();
  m_updateList.clear();
  m_frameList.clear();
  for (const auto& [id, object] : m_allObjects) {
    if (!object || !(object->getFlags() & OFHasUpdate)) continue;
    m_updateList.set(id, object);
    if (object->getFlags() & OFWantsFrameUpdate) m_frameList.set(id, object);
  }
}

void ObjectManager::destroyStoppedObjects() {
  while (!m_stopped[m_currentStopped].empty()) {
    int old = m_currentStopped;
    m_currentStopped = (m_currentStopped + 1) % 2;
    // By index: objects stopped by these destroys go to the other list, and
    // an object that goes away meanwhile is nulled here.
    ObjectList& list = m_stopped[old];
    for (size_t i = 0; i < list.size(); ++i) {
      IObject* object = list[i];
      if (!object || !(object->getFlags() & OFAlive)) continue;
      bool active = object == m_activeObject;
      object->destroy();
      if (active) m_activeObject = nullptr;
    }
    list.clear();
  }
}

void ObjectManager::objectStopped(IObject* object) {
  m_stopped[m_currentStopped].push_back(object);
  noteForPurge(object);
}

void ObjectManager::noteForPurge(IObject* object) {
  if (!m_pendingEvents) {
    m_removedObjects.clear();
    return;
  }
  if (IObject* child = object->getFirstChild()) noteForPurge(child);
  if (IObject* sibling = object->getNextSibling()) noteForPurge(sibling);
  if (std::find(m_removedObjects.begin(), m_removedObjects.end(), object) == m_removedObjects.end())
    m_removedObjects.push_back(object);
}

void ObjectManager::noteRemovedObject(IObject* object) {
  if (!m_pendingEvents) {
    m_removedObjects.clear();
    return;
  }
  if (std::find(m_removedObjects.begin(), m_removedObjects.end(), object) == m_removedObjects.end())
    m_removedObjects.push_back(object);
}

template <class Predicate>
void ObjectManager::removeEventsIf(Predicate predicate) {
  for (PendingEvent** link = &m_pendingEvents; *link;) {
    PendingEvent* e = *link;
    if (predicate(*e)) {
      *link = e->next;
      m_eventPool.free(e);
      --m_pendingCount;
    } else {
      link = &e->next;
    }
  }
}

void ObjectManager::clearEvents() {
  removeEventsIf([](const PendingEvent&) { return true; });
}

void ObjectManager::purgeEvents() {
  if (m_removedObjects.empty()) return;
  removeEventsIf([this](const PendingEvent& e) {
    return std::find(m_removedObjects.begin(), m_removedObjects.end(), e.object) != m_removedObjects.end();
  });
  m_removedObjects.clear();
}

void ObjectManager::postMessage(IBase* target, int32_t event, float delay, intptr_t data) {
  auto* object = queryAs<IObject>(target, IID_IObject);
  if (!object) {
    ORKA_LOG(DTError) << "trying to postMessage to NULL object";
    return;
  }
  if (object->isStopped()) return;
  // An object noted as removed that is posted to again is back in the game:
  // its older events go now, so the coming purge does not take the new one.
  if (auto noted = std::find(m_removedObjects.begin(), m_removedObjects.end(), object);
      noted != m_removedObjects.end()) {
    m_removedObjects.erase(noted);
    removeEventsIf([object](const PendingEvent& e) { return e.object == object; });
  }
  if (!m_eventPool.exists()) m_eventPool.create();
  const double due = m_eventClock + delay;
  // Before the first later entry: equal due times keep posting order.
  PendingEvent** link = &m_pendingEvents;
  while (*link && (*link)->due <= due) link = &(*link)->next;
  *link = new (m_eventPool.allocate(sizeof(PendingEvent))) PendingEvent{*link, due, object, event, data};
  ++m_pendingCount;
}

void ObjectManager::deliverEvents(float tickTime) {
  m_eventClock += tickTime;
  while (m_pendingEvents && m_pendingEvents->due <= m_eventClock) {
    PendingEvent e = *m_pendingEvents;
    m_eventPool.free(m_pendingEvents);
    m_pendingEvents = e.next;
    --m_pendingCount;
    e.object->handleEvent(e.event, e.data);
  }
}

bool ObjectManager::hasPendingMessage(IObject* object, int32_t) {
  for (PendingEvent* e = m_pendingEvents; e; e = e->next)
    if (e->object == object) return true;
  return false;
}

void ObjectManager::registerObject(IObject* object) {
  m_allObjects[object->getId()] = object;
  IObject*& byId = m_objectsById[object->getId()];
  if (byId && byId != object) ++m_registryChanges;
  byId = object;
}

void ObjectManager::unregisterObject(IObject* object) {
  const int32_t id = object->getId();
  nullOut(m_pendingGridUpdates, object);
  eraseIfHolds(m_allObjects, id, object);
  if (auto found = m_objectsById.find(id); found != m_objectsById.end() && found->second == object) {
    m_objectsById.erase(found);
    ++m_registryChanges;
  }
  // Nothing may reach the object after it is gone: its events, its place in
  // the stopped lists, the update walk and the grid go with it.
  removeEventsIf([object](const PendingEvent& e) { return e.object == object; });
  std::erase(m_removedObjects, object);
  nullOut(m_stopped[0], object);
  nullOut(m_stopped[1], object);
  for (UpdateList* list : {&m_updateList, &m_frameList}) {
    UpdateList::Entry* entry = list->find(id);
    if (!entry || entry->object != object) continue;
    if (m_walking)
      list->nullOut(*entry);
    else
      list->erase(id);
  }
  if (object->getCullerHandle()) leaveCuller(object);
  for (ObjectMap* map :
       {&m_collisionObjects, &m_mobileCollisionObjects, &m_nonCollisionObjects, &m_mobileNonCollisionObjects})
    eraseIfHolds(*map, id, object);
  if (m_activeObject == object) m_activeObject = nullptr;
  if (m_camera == object) m_camera = nullptr;
}

void ObjectManager::addName(IObject* object) { m_names.add(object->getName(), object); }

void ObjectManager::removeName(IObject* object) { m_names.remove(object->getName(), object); }

IObject* ObjectManager::getCamera() {
  if (m_camera) return m_camera;
  IObjectTemplate* cameraTemplate = nullptr;
  if (IObjectTemplateManager* templates = g_objectTemplateManager) {
    // A template left from before removeAllObjects serves again.
    cameraTemplate = templates->findTemplate("ObjectManagerCamera");
    if (!cameraTemplate) cameraTemplate = templates->createTemplateOfType("Camera", "ObjectManagerCamera");
  }
  if (!cameraTemplate) {
    ORKA_LOG(DTError) << "can't create camera object template!";
    return nullptr;
  }
  // The editor's object save leaves cameras out; so does the template save.
  cameraTemplate->setFlags(TFNotSaveable, 0);
  IObject* camera = cameraTemplate->createObject();
  if (!camera) {
    ORKA_LOG(DTError) << "can't create camera object!";
    return nullptr;
  }
  m_camera = camera;
  camera->setFlags(0, OFInGrid);
  camera->start();
  camera->setName("Camera");
  return camera;
}

int32_t ObjectManager::addControlPoint(IObject* object) {
  m_controlPoints.push_back(object);
  return static_cast<int32_t>(m_controlPoints.size()) - 1;
}

void ObjectManager::addPlayerControlObject(IObject* object) { m_playerControlObjects.emplace(object->getId(), object); }
void ObjectManager::removePlayerControlObject(IObject* object) { m_playerControlObjects.erase(object->getId()); }
void ObjectManager::addProjectile(IObject* object) { m_projectiles.emplace(object->getId(), object); }
void ObjectManager::removeProjectile(IObject* object) { m_projectiles.erase(object->getId()); }

int32_t ObjectManager::addObjectSpawner(IObject* object) {
  m_objectSpawners.emplace(object->getId(), object);
  return static_cast<int32_t>(m_objectSpawners.size()) - 1;
}

void ObjectManager::removeObjectSpawner(IObject* object) { m_objectSpawners.erase(object->getId()); }

int32_t ObjectManager::addSupplyDepot(IObject* object) {
  m_supplyDepots.emplace(object->getId(), object);
  return static_cast<int32_t>(m_supplyDepots.size()) - 1;
}

void ObjectManager::removeSupplyDepot(IObject* object) { m_supplyDepots.erase(object->getId()); }

IObject* ObjectManager::getObjectSpawnerById(int32_t id) {
  auto it = m_objectSpawners.find(id);
  return it == m_objectSpawners.end() ? nullptr : it->second;
}

int32_t ObjectManager::addPrecacheTemplate(IObjectTemplate* objectTemplate) {
  m_precacheTemplates.push_back(objectTemplate);
  return static_cast<int32_t>(m_precacheTemplates.size());
}

void ObjectManager::addDynamicObject(IObject*) {
  ORKA_LOG(DTError) << "ObjectManager::addDynamicObject must not be used";
}

}  // namespace orka::tes2::world
