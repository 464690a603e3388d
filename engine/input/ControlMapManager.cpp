#include "engine/input/ControlMapManager.h"

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"

namespace orka::tes2::io {

ControlMapManager::ControlMapManager() : m_mapsByName(c_bucketCount) {}

// Maps removed from the indexes may still be current or held elsewhere, so
// they are released only here; whoever added a reference keeps the map.
ControlMapManager::~ControlMapManager() {
  for (IControlMap* map : m_created) map->release();
}

IBase* ControlMapManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IControlMapManager) return this;
  return nullptr;
}

uint32_t ControlMapManager::bucketOf(const std::string& name) {
  return hashStringNoCase(name) % c_bucketCount;
}

void ControlMapManager::update(float dt) {
  for (auto& [id, map] : m_mapsById) map->update(dt);
}

IControlMap* ControlMapManager::createControlMap(const std::string& name) {
  if (IControlMap* existing = getControlMapByName(name)) {
    setCurrentControlMap(existing);
    return existing;
  }
  IControlMap* map = nullptr;
  if (g_classManager) {
    map = queryAs<IControlMap>(g_classManager->createInstance(CLSID_ControlMap, IID_IControlMap,
                                                              nullptr),
                               IID_IControlMap);
  }
  if (!map) {
    setCurrentControlMap(nullptr);
    return nullptr;
  }
  m_created.push_back(map);
  map->setName(name);
  auto node = std::make_unique<NameNode>();
  node->name = name;
  node->map = map;
  auto& head = m_mapsByName[bucketOf(name)];
  node->next = std::move(head);
  head = std::move(node);
  map->setId(m_nextId++);
  m_mapsById[map->getId()] = map;
  setCurrentControlMap(map);
  return map;
}

IControlMap* ControlMapManager::getControlMapById(int id) {
  auto found = m_mapsById.find(id);
  return found == m_mapsById.end() ? nullptr : found->second;
}

IControlMap* ControlMapManager::getControlMapByName(const std::string& name) {
  for (NameNode* n = m_mapsByName[bucketOf(name)].get(); n; n = n->next.get()) {
    if (n->name == name) return n->map;
  }
  return nullptr;
}

void ControlMapManager::deleteControlMap(IControlMap* map) {
  if (!map) return;
  const std::string name = map->getName();
  std::unique_ptr<NameNode>* link = &m_mapsByName[bucketOf(name)];
  while (*link) {
    if ((*link)->name == name) {
      *link = std::move((*link)->next);
      break;
    }
    link = &(*link)->next;
  }
  m_mapsById.erase(map->getId());
}

void ControlMapManager::deleteControlMapById(int id) { deleteControlMap(getControlMapById(id)); }

void ControlMapManager::deleteControlMapByName(const std::string& name) {
  deleteControlMap(getControlMapByName(name));
}

}  // namespace orka::tes2::io
