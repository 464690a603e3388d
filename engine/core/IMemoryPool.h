#pragma once
// Pools of fixed-size blocks. Subsystems with many objects of one class obtain
// one with createMemoryPool and use it from the main thread only.
#include <cstddef>
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IMemoryPool = 40005;
constexpr ClassId CLSID_IndexableMemoryPool = 40050;
constexpr ClassId CLSID_StandardMemoryPool = 40051;
constexpr ClassId CLSID_NullMemoryPool = 40052;

class IMemoryPool : public IBase {
 public:
  // The source location arguments are accepted and ignored.
  virtual void* allocate(size_t size, const char* file, int line) = 0;
  virtual void* allocate(size_t size) = 0;
  virtual void free(void* block, const char* file, int line) = 0;
  virtual void free(void* block) = 0;
  // Sets the pool up; called once, before the first allocate. Returns the bytes
  // the pool will hold (block count x block size).
  virtual uint32_t init(uint32_t blockSize, uint32_t totalBytes, bool flag) = 0;
};

// Creates a pool of the given class (the default class of IID_IMemoryPool when
// classId is 0) through the class registry and initialises it. Null when the
// class cannot be created. The caller owns the reference.
IMemoryPool* createMemoryPool(uint32_t blockSize, uint32_t totalBytes, bool flag = false,
                              ClassId classId = 0);

// Offers the address to the pool and its overflow chain: the first standard pool
// whose block area holds it takes it back (true); false when none does.
bool releaseIfOwned(IMemoryPool* pool, void* address);

}  // namespace orka::tes2
