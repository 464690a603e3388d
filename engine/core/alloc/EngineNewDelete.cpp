// Replaces the global allocation functions with the engine allocator.
// Over-aligned requests bypass the pools and go to the C heap's aligned
// allocation; their delete forms free them there directly.
#include <cstdlib>
#include <new>

#include "engine/core/Allocator.h"

using orka::tes2::engineAllocate;
using orka::tes2::engineFree;

namespace {

void* allocateOrThrow(std::size_t size) {
  void* p = engineAllocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  std::size_t alignment = static_cast<std::size_t>(align);
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  orka::tes2::g_heapAllocationCalls.fetch_add(1, std::memory_order_relaxed);
  orka::tes2::g_heapAllocationBytes.fetch_add(size, std::memory_order_relaxed);
  void* p = nullptr;
  if (::posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0) return nullptr;
  return p;
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t align) {
  void* p = allocateAligned(size, align);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return engineAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return engineAllocate(size);
}

void operator delete(void* p) noexcept { engineFree(p); }
void operator delete[](void* p) noexcept { engineFree(p); }
void operator delete(void* p, std::size_t) noexcept { engineFree(p); }
void operator delete[](void* p, std::size_t) noexcept { engineFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { engineFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { engineFree(p); }

void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAlignedOrThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAlignedOrThrow(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocateAligned(size, align);
}

void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
