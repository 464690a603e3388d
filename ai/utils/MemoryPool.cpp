#include "ai/utils/MemoryPool.h"

namespace orka::ks::ai {

namespace {

constexpr size_t roundUp(size_t n) {
  return (n + MemoryPool::c_alignment - 1) / MemoryPool::c_alignment * MemoryPool::c_alignment;
}

// A block starts with its link to the previous block, padded so that the
// first slot, and with it every element, keeps the alignment.
constexpr size_t c_blockHeader = MemoryPool::c_alignment;
constexpr size_t c_slotHeader = MemoryPool::c_alignment;

void* elementOf(void* slot) { return static_cast<char*>(slot) + c_slotHeader; }

}  // namespace

size_t MemoryPool::slotStride() const { return c_slotHeader + roundUp(m_elementSize); }

size_t MemoryPool::blockBytes() const { return c_blockHeader + size_t(m_elementsPerBlock) * slotStride(); }

void* MemoryPool::allocate(size_t size) {
  if (size != m_elementSize) return ::operator new(size, std::nothrow);
  if (Slot* slot = m_freeHead) {
    m_freeHead = slot->next;
    if (!m_freeHead) m_freeTail = nullptr;
    return elementOf(slot);
  }
  if (m_maxBlocks >= 0 && m_blockCount >= uint32_t(m_maxBlocks)) return nullptr;
  char* block = static_cast<char*>(::operator new(blockBytes(), std::nothrow));
  if (!block) return nullptr;
  ++m_blockCount;
  *reinterpret_cast<void**>(block) = m_blocks;
  m_blocks = block;
  // The first slot is the answer; the others join the free list in address order.
  char* first = block + c_blockHeader;
  const size_t stride = slotStride();
  for (uint32_t i = 1; i < m_elementsPerBlock; ++i) append(reinterpret_cast<Slot*>(first + i * stride));
  return elementOf(first);
}

void MemoryPool::append(Slot* slot) {
  slot->next = nullptr;
  if (m_freeHead)
    m_freeTail->next = slot;
  else
    m_freeHead = slot;
  m_freeTail = slot;
}

bool MemoryPool::deallocate(void* pointer, size_t size) {
  const bool matches = size == m_elementSize;
  if (!pointer) return matches;
  if (matches)
    append(reinterpret_cast<Slot*>(static_cast<char*>(pointer) - c_slotHeader));
  else
    ::operator delete(pointer);
  return matches;
}

void MemoryPool::deallocateAnySize(void* pointer) {
  if (!pointer) return;
  if (owns(pointer))
    deallocate(pointer, m_elementSize);
  else
    ::operator delete(pointer);
}

bool MemoryPool::owns(const void* pointer) const {
  const auto address = reinterpret_cast<uintptr_t>(pointer);
  const size_t stride = slotStride();
  for (void* block = m_blocks; block; block = *static_cast<void**>(block)) {
    const auto first = reinterpret_cast<uintptr_t>(block) + c_blockHeader + c_slotHeader;
    if (address < first) continue;
    const uintptr_t offset = address - first;
    if (offset / stride < m_elementsPerBlock && offset % stride == 0) return true;
  }
  return false;
}

void MemoryPool::freeBlocks() {
  void* block = m_blocks;
  while (block) {
    void* previous = *static_cast<void**>(block);
    ::operator delete(block);
    block = previous;
  }
  m_blocks = nullptr;
  m_freeHead = m_freeTail = nullptr;
  m_blockCount = 0;
}

size_t MemoryPool::freeCount() const {
  size_t n = 0;
  for (const Slot* slot = m_freeHead; slot; slot = slot->next) ++n;
  return n;
}

}  // namespace orka::ks::ai
