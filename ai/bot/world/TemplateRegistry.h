#pragma once
// The shape the AI's template registries share: named entries in byte-wise
// order, one active entry that the console's property commands address, and
// the script each object came from (for saving the used templates).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::ks::ai {

// The path of the script the main console is running; empty at the prompt.
std::string currentScriptPath();

// Object -> the script that was running when it was created.
class TemplateSourceScripts {
 public:
  // Records the running script, if any, for the object.
  void record(const void* object);
  // Appends the distinct paths, byte-wise ordered, to the list.
  void collect(std::vector<std::string>& list) const;
  void clear() { m_paths.clear(); }

 private:
  std::map<const void*, std::string> m_paths;
};

template <class T>
class TemplateRegistry {
 public:
  struct TemplateEntry {
    std::string name;
    T* object = nullptr;  // null when it could not be allocated
  };

  virtual ~TemplateRegistry() = default;
  TemplateRegistry(const TemplateRegistry&) = delete;
  TemplateRegistry& operator=(const TemplateRegistry&) = delete;

  virtual bool clear() = 0;

  // An unknown name leaves no entry active.
  void setActive(const std::string& name) {
    auto it = m_entries.find(name);
    m_active = it == m_entries.end() ? nullptr : it->second.get();
  }
  std::string getActiveName() const { return m_active ? m_active->name : std::string(); }
  T* getActiveObject() const { return m_active ? m_active->object : nullptr; }
  // Entries by object template id, for users that look up by a world
  // object's template: the entry for the object's template id, null when none.
  void setForId(int32_t templateId, T* object) { m_byId[templateId] = object; }
  T* findById(tes2::world::IObject* object) const {
    tes2::world::IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
    if (!objectTemplate) return nullptr;
    auto it = m_byId.find(objectTemplate->getId());
    return it == m_byId.end() ? nullptr : it->second;
  }
  void collectSourceScripts(std::vector<std::string>& list) const { m_sourceScripts.collect(list); }

 protected:
  TemplateRegistry() = default;

  T* findObject(const std::string& name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second->object;
  }
  bool contains(const std::string& name) const { return m_entries.count(name) != 0; }
  // Files a new entry, makes it active and notes the running script.
  void insert(const std::string& name, T* object) {
    auto entry = std::make_unique<TemplateEntry>(TemplateEntry{name, object});
    m_active = entry.get();
    m_entries.emplace(name, std::move(entry));
    if (object) m_sourceScripts.record(object);
  }
  // Empties the registry, handing each object (in name order) to dispose.
  template <class Dispose>
  void clearEntries(Dispose dispose) {
    m_active = nullptr;
    for (auto& [name, entry] : m_entries)
      if (entry->object) dispose(entry->object);
    m_entries.clear();
    m_byId.clear();
    m_sourceScripts.clear();
  }

  std::map<std::string, std::unique_ptr<TemplateEntry>> m_entries;
  std::map<int32_t, T*> m_byId;
  TemplateEntry* m_active = nullptr;
  TemplateSourceScripts m_sourceScripts;
};

}  // namespace orka::ks::ai
