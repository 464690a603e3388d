#include "engine/iofile/ResourceManager.h"

#include <algorithm>

#include "engine/io/IoClock.h"

namespace orka::tes2::io {

ResourceManager::~ResourceManager() {
  if (m_pendingRequest) m_pendingRequest->release();
  if (m_pendingResource) m_pendingResource->release();
}

IBase* ResourceManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IResourceManager) return static_cast<IResourceManager*>(this);
  if (iid == IID_IResourceStatistics) return static_cast<IResourceStatistics*>(this);
  return nullptr;
}

bool ResourceManager::comesBefore(const Entry& a, const Entry& b) {
  if (a.kind == 0 && b.kind == 1) return true;
  if (a.kind == 1 && b.kind == 0) return false;
  const bool aWanted = a.priority != 0.0f;
  const bool bWanted = b.priority != 0.0f;
  if (aWanted != bWanted) return aWanted;
  if (a.lastTouch != b.lastTouch) return a.lastTouch < b.lastTouch;
  return aWanted && a.priority < b.priority;
}

void ResourceManager::sortList() {
  if (m_entries.size() > 1) std::stable_sort(m_entries.begin(), m_entries.end(), comesBefore);
  reindex();
}

void ResourceManager::reindex() {
  m_index.clear();
  for (size_t i = 0; i < m_entries.size(); ++i) m_index[m_entries[i].resource] = i;
}

void ResourceManager::addResource(IResource* resource, int32_t kind) {
  if (!resource || m_index.count(resource)) return;
  m_index[resource] = m_entries.size();
  m_entries.push_back({resource, resource->getName(), 0.0f, 0, kind});
  if (m_loadImmediately) update(1024.0f);
}

void ResourceManager::removeResource(IResource* resource) {
  auto it = m_index.find(resource);
  if (it == m_index.end()) return;
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
  reindex();
}

void ResourceManager::touch(IResource* resource, float priority) {
  auto it = m_index.find(resource);
  if (it == m_index.end()) return;
  Entry& entry = m_entries[it->second];
  if (priority > entry.priority) entry.priority = priority;
  entry.lastTouch = m_updateCount;
}

void ResourceManager::unloadAll() {
  for (size_t i = 0; i < m_entries.size(); ++i) m_entries[i].resource->unload();
}

bool ResourceManager::releaseMemory(int64_t amount, const Entry* bound) {
  const Entry boundCopy = bound ? *bound : Entry{};
  for (size_t i = m_entries.size(); i-- > 0;) {
    if (bound && !comesBefore(m_entries[i], boundCopy)) return false;
    IResource* resource = m_entries[i].resource;
    if (resource->isUnloaded()) continue;
    const uint32_t size = resource->getMemorySize();
    if (resource->unload()) {
      if (m_loadedCount > 0) --m_loadedCount;
      m_loadedMemory -= std::min<uint64_t>(size, m_loadedMemory);
      amount -= size;
      if (amount < 0) return true;
    }
  }
  return false;
}

void ResourceManager::update(float timeBudget) {
  const double start = getSystemTime();

  if (m_pendingRequest) {
    if (!m_pendingRequest->isDone()) return;
    m_pendingResource->endLoad(m_pendingRequest);
    m_pendingRequest->release();
    m_pendingResource->release();
    m_pendingRequest = nullptr;
    m_pendingResource = nullptr;
  }

  m_totalMemory = 0;
  m_loadedCount = 0;
  m_loadedMemory = 0;
  for (const Entry& entry : m_entries) {
    const uint32_t size = entry.resource->getMemorySize();
    m_totalMemory += size;
    if (!entry.resource->isUnloaded()) {
      ++m_loadedCount;
      m_loadedMemory += size;
    }
  }

  sortList();
  if (m_loadedMemory > m_memoryLimit)
    releaseMemory(static_cast<int64_t>(m_loadedMemory - m_memoryLimit), nullptr);

  for (size_t i = 0; i < m_entries.size(); ++i) {
    IResource* resource = m_entries[i].resource;
    if (!resource->isUnloaded()) continue;
    const uint32_t size = resource->getMemorySize();
    const int64_t excess = static_cast<int64_t>(m_loadedMemory + size) - static_cast<int64_t>(m_memoryLimit);
    if (excess > 0 && !releaseMemory(excess, &m_entries[i])) break;
    if (!resource->canLoad()) continue;
    IAsyncRequest* request = resource->beginLoad();
    if (!request) break;
    if (!request->isDone()) {
      // Carried over: every later update waits for it before anything else.
      m_pendingRequest = request;
      m_pendingResource = resource;
      resource->addRef();
      break;
    }
    resource->endLoad(request);
    request->release();
    ++m_loadedCount;
    m_loadedMemory += size;
    if (getSystemTime() - start >= timeBudget) break;
  }

  for (Entry& entry : m_entries) entry.priority = 0.0f;
  ++m_updateCount;
}

IBase* NullResourceManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IResourceManager) return this;
  return nullptr;
}

}  // namespace orka::tes2::io
