#pragma once
// The update list: object ids in ascending order with their objects, held in
// one flat array. Its walk runs every tick over every updated object (and
// every frame over those wanting a frame update); a tree's nodes scattered
// over the heap cost more to reach than the updates of most objects, and new
// objects (new, higher ids) are appended.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orka::tes2::world {

class IObject;

class UpdateList {
 public:
  struct Entry {
    int32_t id;
    IObject* object;  // null: unregistered during a walk
  };

  // Adds the id's entry, or replaces its object.
  void set(int32_t id, IObject* object) {
    if (m_entries.empty() || m_entries.back().id < id) {
      m_entries.push_back({id, object});
      return;
    }
    auto at = lowerBound(id);
    if (at != m_entries.end() && at->id == id)
      at->object = object;
    else
      m_entries.insert(at, {id, object});
  }
  void erase(int32_t id) {
    auto at = lowerBound(id);
    if (at != m_entries.end() && at->id == id) m_entries.erase(at);
  }
  // The id's entry, or null.
  Entry* find(int32_t id) {
    auto at = lowerBound(id);
    return at != m_entries.end() && at->id == id ? &*at : nullptr;
  }
  // An entry's object gone during a walk: the entry stays until eraseNulls.
  void nullOut(Entry& entry) {
    entry.object = nullptr;
    m_hasNulls = true;
  }
  // After every walk: a pass over the list only when an entry was nulled.
  void eraseNulls() {
    if (!m_hasNulls) return;
    std::erase_if(m_entries, [](const Entry& e) { return e.object == nullptr; });
    m_hasNulls = false;
  }
  void clear() {
    m_entries.clear();
    m_hasNulls = false;
  }
  size_t size() const { return m_entries.size(); }

  // Visits the entries in ascending id order, taking the following entry
  // before each visit: an entry added during a visit is reached in the same
  // walk only when its id sorts after that following entry, and one added
  // while the last entry is visited waits for the next walk. Entries are
  // never erased during a walk (removals wait for its end).
  template <typename Visit>
  void walk(Visit&& visit) {
    size_t at = 0;
    while (at < m_entries.size()) {
      const bool last = at + 1 == m_entries.size();
      const int32_t following = last ? 0 : m_entries[at + 1].id;
      visit(m_entries[at].object);
      if (last) return;
      // Entries added during the visit move the following one along.
      if (at + 1 < m_entries.size() && m_entries[at + 1].id == following)
        ++at;
      else
        at = static_cast<size_t>(lowerBound(following) - m_entries.begin());
    }
  }

 private:
  std::vector<Entry>::iterator lowerBound(int32_t id) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                            [](const Entry& e, int32_t wanted) { return e.id < wanted; });
  }

  std::vector<Entry> m_entries;
  bool m_hasNulls = false;
};

}  // namespace orka::tes2::world
