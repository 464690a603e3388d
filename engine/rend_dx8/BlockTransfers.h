#pragma once
// Moving a block's bytes between its buffer and a cache file: the same steps
// for vertex and index blocks. Device blocks log their failures, system-memory
// blocks do not.
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/io/IAsyncMultiStreamer.h"

namespace orka::tes2 {

// Locks the whole block, reads or writes `size` bytes through the stream, unlocks.
// Locks the whole block; false (logged with the caller's two messages) without memory.
template <class Block>
void* lockWhole(Block& block, bool logs, const char* refused, const char* empty) {
  void* data = nullptr;
  if (!block.lockDevice(&data, 0, 0)) {
    if (logs) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << refused;
    return nullptr;
  }
  if (!data) {
    if (logs) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << empty;
    block.unlockDevice();
  }
  return data;
}

template <class Block>
bool transferThroughStream(Block& block, io::IBasicStream* stream, bool read, uint32_t size, bool logs) {
  void* data = lockWhole(block, logs, "doCachingOld1", "doCachingOld2");
  if (!data) return false;
  const uint32_t moved = read ? stream->read(data, size) : stream->write(data, size);
  block.unlockDevice();
  // A short transfer (a truncated file, a full disk) is a failure.
  return moved == size;
}

// Locks the whole block and queues a transfer of `size` bytes at `offset`; the
// block stays locked until the queue is finished.
template <class Block>
bool transferThroughQueue(Block& block, io::IStreamQueue* queue, uint32_t& offset, bool read, uint32_t size,
                          bool logs) {
  void* data = lockWhole(block, logs, "doCaching1", "doCaching2");
  if (!data) return false;
  if ((read ? queue->addRead(data, offset, size) : queue->addWrite(data, offset, size)) < 0) {
    block.unlockDevice();
    return false;
  }
  offset += size;
  return true;
}

}  // namespace orka::tes2
