#pragma once
// A stream over a growable buffer owned by the stream (C heap, resized in
// place). The main face is IMemoryStream (also IStream); a second face serves
// IAsyncStream, whose transfers complete at once. One owner thread at a time.
#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/io/IStream.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_MemoryStream = 0x80619afd;

class MemoryStream final : public RefCounted<IMemoryStream, IAsyncStream> {
 public:
  MemoryStream() = default;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  IBase* queryInterface(InterfaceId iid) override;

  uint32_t read(void* buffer, uint32_t n) override;
  uint32_t write(const void* buffer, uint32_t n) override;
  bool skip(uint32_t n) override;
  uint32_t bytesLeft() override { return m_size - m_position; }
  IBasicStream* clone() override { return nullptr; }
  bool canRead() override { return true; }
  bool canWrite() override { return true; }

  bool seek(int32_t origin, int32_t offset) override;
  uint32_t tell() override { return m_position; }
  uint32_t getSize() override { return m_size; }

  uint8_t* getBuffer() override { return m_buffer; }
  void setSize(uint32_t n) override;
  void clear() override;
  void setMaxSize(uint32_t n) override { m_maxSize = n; }
  uint32_t getMaxSize() override { return m_maxSize; }

  // Transfers outside 0..size are refused (null).
  IAsyncRequest* beginRead(void* buffer, uint32_t offset, uint32_t n) override;
  uint32_t endRead(IAsyncRequest* request) override;
  IAsyncRequest* beginWrite(const void* buffer, uint32_t offset, uint32_t n) override;
  uint32_t endWrite(IAsyncRequest* request) override;

  uint32_t capacity() const { return m_capacity; }

 private:
  ~MemoryStream() override;
  bool reserve(uint64_t capacity);

  uint8_t* m_buffer = nullptr;
  uint32_t m_size = 0;
  uint32_t m_capacity = 0;
  uint32_t m_position = 0;
  uint32_t m_maxSize = 0;
};

// An IAsyncRequest that completed when it was made (count starts at 1).
class CompletedRequest final : public RefCounted<IAsyncRequest> {
 public:
  explicit CompletedRequest(uint32_t bytes) : m_bytes(bytes) {}
  IBase* queryInterface(InterfaceId iid) override;
  bool isDone() override { return true; }
  bool wait(uint32_t) override { return true; }
  uint32_t bytes() const { return m_bytes; }

 private:
  ~CompletedRequest() override = default;
  uint32_t m_bytes;
};

}  // namespace orka::tes2::io
