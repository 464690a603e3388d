#pragma once
// The stream interfaces every byte of the engine passes through: files, archive
// entries, memory buffers and sockets. queryInterface adds no reference; a
// caller that keeps the returned pointer calls addRef itself. Counts, sizes and
// positions are unsigned 32-bit; seek offsets are signed.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IBasicStream = 0x6317c8fe;
constexpr InterfaceId IID_IStream = 0x7ea9fdfd;
constexpr InterfaceId IID_IAsyncStream = 0xb4fa63fc;
constexpr InterfaceId IID_IAsyncRequest = 0xeaa396fb;
constexpr InterfaceId IID_IMemoryStream = 0x9f3e9ffc;
constexpr InterfaceId IID_IMemoryStreamAlt = 0xd9ebe2fb;
constexpr InterfaceId IID_IBufferedStream = 0xb78360fc;
constexpr InterfaceId IID_IMappedStream = 0x5a1c0dfe;

// Seek origins.
enum SeekOrigin : int32_t { SOBegin = 0, SOCurrent = 1, SOEnd = 2 };

// A sequential byte stream.
class IBasicStream : public IBase {
 public:
  virtual uint32_t read(void* buffer, uint32_t n) = 0;
  virtual uint32_t write(const void* buffer, uint32_t n) = 0;
  // True when the position moved by n bytes.
  virtual bool skip(uint32_t n) = 0;
  virtual uint32_t bytesLeft() = 0;
  // A new independent stream over the same data, or null when the class cannot clone.
  virtual IBasicStream* clone() = 0;
  virtual bool canRead() = 0;
  virtual bool canWrite() = 0;
};

// A byte stream with a position: what the file manager's open returns.
class IStream : public IBasicStream {
 public:
  // origin 0 from the beginning, 1 from the current position, 2 from the end.
  virtual bool seek(int32_t origin, int32_t offset) = 0;
  virtual uint32_t tell() = 0;
  virtual uint32_t getSize() = 0;
};

// One asynchronous transfer in flight.
class IAsyncRequest : public IBase {
 public:
  virtual bool isDone() = 0;
  // True when the transfer completed within the time.
  virtual bool wait(uint32_t milliseconds) = 0;
};

// Transfers at an absolute offset that complete asynchronously; they do not
// move the stream's position. The caller owns the returned request's reference.
class IAsyncStream : public IBasicStream {
 public:
  virtual IAsyncRequest* beginRead(void* buffer, uint32_t offset, uint32_t n) = 0;
  virtual uint32_t endRead(IAsyncRequest* request) = 0;
  virtual IAsyncRequest* beginWrite(const void* buffer, uint32_t offset, uint32_t n) = 0;
  virtual uint32_t endWrite(IAsyncRequest* request) = 0;
};

class IMemoryStream : public IStream {
 public:
  virtual uint8_t* getBuffer() = 0;
  virtual void setSize(uint32_t n) = 0;
  virtual void clear() = 0;
  // 0 means unlimited.
  virtual void setMaxSize(uint32_t n) = 0;
  virtual uint32_t getMaxSize() = 0;
};

// A read-only stream whose bytes can be read in place, without a copy.
class IMappedStream : public IBase {
 public:
  // The whole contents, valid while the stream lives; null when they cannot be mapped.
  virtual const uint8_t* mapContents(uint64_t& size) = 0;
};

class IBufferedStream : public IBasicStream {
 public:
  virtual void setStream(IBasicStream* stream) = 0;
  virtual IBasicStream* getStream() = 0;
  virtual void setBufferSize(uint32_t n) = 0;
  virtual uint32_t getBufferSize() = 0;
};

}  // namespace orka::tes2::io
