#pragma once
// The resource manager keeps the memory of streamable resources under a
// limit: resources report how much they are wanted (touch), and once a frame
// update loads the most wanted ones and unloads the least wanted ones, with at
// most one load in flight. The null class stands in while streaming is off.
// Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IResourceManager.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_ResourceManager = 0x209aecff;
constexpr ClassId CLSID_NullResourceManager = 0x67e0cefe;
constexpr const char* c_resourceManagerClassName = "orka.tes2.io.ResourceManager.Standard";
constexpr const char* c_nullResourceManagerClassName = "orka.tes2.io.ResourceManager.Null";

class ResourceManager final : public RefCounted<IResourceManager, IResourceStatistics> {
 public:
  struct Entry {
    IResource* resource;  // no reference: the owner removes it before it goes
    std::string name;
    float priority = 0.0f;
    uint32_t lastTouch = 0;
    int32_t kind = 0;
  };

  IBase* queryInterface(InterfaceId iid) override;

  void touch(IResource* resource, float priority) override;
  void update(float timeBudget) override;
  void addResource(IResource* resource, int32_t kind) override;
  void removeResource(IResource* resource) override;
  void unloadAll() override;
  void setMemoryLimit(uint32_t kilobytes) override { m_memoryLimit = uint64_t{kilobytes} * 1024; }
  uint32_t getMemoryLimit() override { return static_cast<uint32_t>(m_memoryLimit / 1024); }
  void printPriorityList() override { sortList(); }
  void setLoadImmediately(bool on) override { m_loadImmediately = on; }
  bool getLoadImmediately() override { return m_loadImmediately; }

  uint32_t getResourceCount() override { return static_cast<uint32_t>(m_entries.size()); }
  uint32_t getTotalMemory() override { return static_cast<uint32_t>(m_totalMemory); }
  uint32_t getLoadedCount() override { return m_loadedCount; }
  uint32_t getLoadedMemory() override { return static_cast<uint32_t>(m_loadedMemory); }

  uint64_t memoryLimitBytes() const { return m_memoryLimit; }
  uint32_t updateCount() const { return m_updateCount; }
  const std::vector<Entry>& entries() const { return m_entries; }
  // Whether a comes before b in the load order.
  static bool comesBefore(const Entry& a, const Entry& b);

 private:
  ~ResourceManager() override;
  void sortList();
  void reindex();
  // Unloads from the back of the list until more than amount bytes were
  // freed; with a bound, fails at the first entry that is not before it.
  bool releaseMemory(int64_t amount, const Entry* bound);

  std::vector<Entry> m_entries;
  std::unordered_map<IResource*, size_t> m_index;
  uint32_t m_updateCount = 0;
  uint32_t m_loadedCount = 0;
  uint64_t m_totalMemory = 0;
  uint64_t m_loadedMemory = 0;
  IResource* m_pendingResource = nullptr;
  IAsyncRequest* m_pendingRequest = nullptr;
  uint64_t m_memoryLimit = 51200000;
  bool m_loadImmediately = false;
};

// Does nothing but keep the memory limit it is given.
class NullResourceManager final : public RefCounted<IResourceManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  void touch(IResource*, float) override {}
  void update(float) override {}
  void addResource(IResource*, int32_t) override {}
  void removeResource(IResource*) override {}
  void unloadAll() override {}
  void setMemoryLimit(uint32_t kilobytes) override { m_limit = kilobytes; }
  uint32_t getMemoryLimit() override { return m_limit; }
  void printPriorityList() override {}
  void setLoadImmediately(bool) override {}
  bool getLoadImmediately() override { return false; }

 private:
  ~NullResourceManager() override = default;
  uint32_t m_limit = 50000;
};

}  // namespace orka::tes2::io
