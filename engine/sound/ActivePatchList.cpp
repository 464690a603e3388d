#include "engine/sound/ActivePatchList.h"

#include <algorithm>

namespace orka::tes2::sound {

ActivePatchList::~ActivePatchList() { clear(); }

void ActivePatchList::clear() {
  for (Entry* e : m_entries) delete e;
  m_entries.clear();
  m_later.clear();
}

ActivePatchList::Handle ActivePatchList::registerActivePatch(ActivePatch* object) {
  auto* entry = new Entry();
  entry->object = object;
  m_entries.push_front(entry);
  entry->at = m_entries.begin();
  return entry;
}

void ActivePatchList::unregisterActivePatchNow(Handle handle) {
  if (!handle) return;
  // A handle already queued for later must not be freed twice.
  std::erase(m_later, handle);
  m_entries.erase(handle->at);
  delete handle;
}

void ActivePatchList::unregisterActivePatchLater(Handle handle) {
  if (handle && std::find(m_later.begin(), m_later.end(), handle) == m_later.end()) m_later.push_back(handle);
}

void ActivePatchList::updateActivePatches(float seconds) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    // Step first: an object may remove an entry other than its own right now.
    Entry* entry = *it++;
    entry->object->update(seconds);
  }
  std::vector<Handle> later;
  later.swap(m_later);
  for (Handle h : later) {
    m_entries.erase(h->at);
    delete h;
  }
}

}  // namespace orka::tes2::sound
