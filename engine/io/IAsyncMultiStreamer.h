#pragma once
// The asynchronous multi-streamer: users queue reads and writes on one
// asynchronous stream, start the queue and poll it; the streamer issues the
// transfers one after another. Main thread only, no thread of its own.
#include <cstdint>

#include "engine/io/IStream.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IAsyncMultiStreamer = 0x050f1a00;
constexpr InterfaceId IID_IStreamQueue = 0x919274fd;

// A queue of transfers; it is also the IAsyncRequest of the whole load.
class IStreamQueue : public IAsyncRequest {
 public:
  // isDone: started and no transfer in flight. wait: always false (poll instead).
  // False when the queue holds no request.
  virtual bool start() = 0;
  // The new request's index, or -1 once the queue has been started.
  virtual int32_t addRead(void* buffer, uint32_t offset, uint32_t size) = 0;
  virtual int32_t addWrite(const void* buffer, uint32_t offset, uint32_t size) = 0;
  virtual uint32_t getRequestCount() = 0;
  // False for an index out of range or a request not issued yet.
  virtual bool isRequestDone(uint32_t index) = 0;
  // Bytes transferred by the request (0 until it completed).
  virtual uint32_t getRequestResult(uint32_t index) = 0;
};

class IAsyncMultiStreamer : public IBase {
 public:
  // A new queue over the stream (the queue takes a reference to it); the
  // caller owns the queue and removes it before releasing it.
  virtual IStreamQueue* createQueue(IAsyncStream* stream) = 0;
  // Forgets the queue; returns 0.
  virtual int32_t removeQueue(IStreamQueue* queue) = 0;
  // Polls every queue once.
  virtual void update() = 0;
};

}  // namespace orka::tes2::io
