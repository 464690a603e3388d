#include "ai/bot/core/HandleTable.h"

#include <new>

#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

namespace {
uint64_t s_lastSerial = 0;
}  // namespace

HandleTable::HandleTable()
    : m_places(checkAllocation(new (std::nothrow) Place[c_entryCount + 1])), m_serial(++s_lastSerial) {
  if (!m_places) return;
  for (uint32_t index = 1; index <= c_entryCount; ++index)
    m_places[index - 1].entry = Entry{nullptr, static_cast<uint16_t>(index == c_entryCount ? 0 : index + 1), 0, false};
  m_places[c_entryCount].header = Header{1, c_entryCount};
}

HandleTable::~HandleTable() = default;

AIObjectHandle HandleTable::add(AIObjectInformation* object) {
  if (!m_places || !object) return 0;
  Header& list = header();
  if (list.head == 0) return 0;
  const uint32_t index = list.head;
  Entry& entry = m_places[index - 1].entry;
  entry.object = object;
  entry.inUse = true;
  const AIObjectHandle handle = (static_cast<uint32_t>(entry.generation) << 16) | index;
  if (list.head == list.tail)
    list.head = list.tail = 0;
  else
    list.head = entry.nextFree;
  return handle;
}

void HandleTable::release(AIObjectHandle handle) {
  const uint32_t index = handle & 0xFFFFu;
  if (index == 0 || !m_places) return;
  Entry& entry = m_places[index - 1].entry;
  // A free entry already sits in the free list; queueing it twice would issue
  // it to two objects.
  if (entry.generation != (handle >> 16) || !entry.inUse) return;
  entry.object = nullptr;
  entry.inUse = false;
  entry.generation = static_cast<uint16_t>(entry.generation + 1);
  entry.nextFree = 0;
  Header& list = header();
  if (list.tail != 0)
    m_places[list.tail - 1].entry.nextFree = static_cast<uint16_t>(index);
  else
    list.head = index;
  list.tail = index;
}

bool HandleTable::rebind(AIObjectHandle handle, AIObjectInformation* object) {
  const uint32_t index = handle & 0xFFFFu;
  if (index == 0 || !m_places) return false;
  Entry& entry = m_places[index - 1].entry;
  if (entry.generation != (handle >> 16) || !entry.inUse) return false;
  entry.object = object;
  return true;
}

namespace {
std::unique_ptr<HandleTable> s_programTable;
}  // namespace

HandleTable* getHandleTable() { return s_programTable.get(); }

HandleTable* makeHandleTable() {
  // The old table goes first: the two never hold the whole allocation at once.
  s_programTable.reset();
  s_programTable.reset(checkAllocation(new (std::nothrow) HandleTable()));
  return s_programTable.get();
}

void destroyHandleTable() { s_programTable.reset(); }

}  // namespace orka::ks::ai
