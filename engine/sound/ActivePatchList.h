#pragma once
// The patch players that play, updated once per sound frame. Main thread only.
#include <cstdint>
#include <list>
#include <vector>

namespace orka::tes2::sound {

class ActivePatch {
 public:
  virtual ~ActivePatch() = default;
  virtual void update(float seconds) = 0;
};

class ActivePatchList {
 public:
  struct Entry;
  // Names one entry; owned by the list until the entry is removed.
  using Handle = Entry*;

  ActivePatchList() = default;
  ~ActivePatchList();
  ActivePatchList(const ActivePatchList&) = delete;
  ActivePatchList& operator=(const ActivePatchList&) = delete;

  // Inserts at the front.
  Handle registerActivePatch(ActivePatch* object);
  // A null handle is ignored.
  void unregisterActivePatchNow(Handle handle);
  // For objects inside their own update: removed once the pass ends.
  void unregisterActivePatchLater(Handle handle);
  void updateActivePatches(float seconds);
  uint32_t countActivePatches() const { return static_cast<uint32_t>(m_entries.size()); }
  void clear();

 private:
  std::list<Entry*> m_entries;
  std::vector<Handle> m_later;
};

struct ActivePatchList::Entry {
  ActivePatch* object = nullptr;
  std::list<Entry*>::iterator at;
};

}  // namespace orka::tes2::sound
