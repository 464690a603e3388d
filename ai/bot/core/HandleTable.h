#pragma once
// Generation-checked 32-bit references to the AI's objects, so that whoever
// still holds a handle after the object went away finds nothing instead of
// freed memory. Main thread only.
#include <cstdint>
#include <memory>

namespace orka::ks::ai {

class AIObjectInformation;

// Bits 0-15: the 1-based entry index (0: no object); bits 16-31: the entry's
// generation when the handle was issued.
using AIObjectHandle = uint32_t;
// What AI objects keep in their own fields for "no handle"; they test for it
// before any lookup.
constexpr AIObjectHandle c_noAIObjectHandle = 0xFFFFFFFFu;

// The table that resolves handles: 65,535 entries and the free-list header in
// one allocation of 65,536 entry places, the header taking the last place. The
// free list is first-in first-out, so a released entry is reused only after
// every other free entry. The table object itself is the small holder of that
// allocation; a table whose allocation failed issues nothing and resolves
// nothing.
class HandleTable {
 public:
  static constexpr uint32_t c_entryCount = 65535;

  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // A handle for the object; 0 when no entry is free or the object is null.
  AIObjectHandle add(AIObjectInformation* object);
  // Null for index 0 or a generation mismatch, else the entry's object (null
  // while the entry is released and not reissued, or emptied by rebind).
  AIObjectInformation* get(AIObjectHandle handle) const {
    const uint32_t index = handle & 0xFFFFu;
    if (index == 0 || !m_places) return nullptr;
    const Entry& entry = m_places[index - 1].entry;
    if (entry.generation != (handle >> 16)) return nullptr;
    return entry.object;
  }
  // Frees the entry while the handle is still valid; a stale handle, or one
  // naming an entry that is not in use, changes nothing.
  void release(AIObjectHandle handle);
  // Puts another object (or none) in the entry of a valid handle, which keeps
  // its value; false for a stale handle or an entry not in use.
  bool rebind(AIObjectHandle handle, AIObjectInformation* object);

  // Tells tables apart over the program's life: each table made gets the
  // next number, so a holder of handles notices a table it did not use.
  uint64_t getSerial() const { return m_serial; }

  // The free list's ends (0: empty), for inspection.
  uint32_t getHead() const { return m_places ? header().head : 0; }
  uint32_t getTail() const { return m_places ? header().tail : 0; }

 private:
  struct Entry {
    AIObjectInformation* object;
    uint16_t nextFree;
    uint16_t generation;
    bool inUse;  // an entry in use may hold no object after a rebind
  };
  struct Header {
    uint32_t head;
    uint32_t tail;
  };
  union Place {
    Entry entry;
    Header header;
  };
  static_assert(sizeof(Header) <= sizeof(Entry));

  Header& header() const { return m_places[c_entryCount].header; }

  std::unique_ptr<Place[]> m_places;  // entry i at place i - 1, the header at the last
  uint64_t m_serial;
};

// The program's table: made at start-up and again by AI.reset, destroyed by
// AI.kill; null while there is none.
HandleTable* getHandleTable();
// Replaces the program's table with one in the initial state.
HandleTable* makeHandleTable();
void destroyHandleTable();

// The information of a handle in the program's table; null without a table,
// for c_noAIObjectHandle or for a stale handle.
inline AIObjectInformation* resolveAIObject(AIObjectHandle handle) {
  HandleTable* table = getHandleTable();
  return table && handle != c_noAIObjectHandle ? table->get(handle) : nullptr;
}

}  // namespace orka::ks::ai
