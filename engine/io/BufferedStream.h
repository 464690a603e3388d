#pragma once
// A 64 KB read-ahead and write-behind buffer around another stream: turns many
// small reads into one large read of the wrapped stream; reads and writes of a
// whole buffer or more bypass it. The main face is IBufferedStream; IStream and
// IAsyncStream faces reach the wrapped stream's own faces. One owner thread.
#include <cstdint>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IStream.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_BufferedStream = 0xffb8f1fa;

class BufferedStream final : public RefCounted<IBufferedStream, IStream, IAsyncStream> {
 public:
  BufferedStream();
  BufferedStream(const BufferedStream&) = delete;
  BufferedStream& operator=(const BufferedStream&) = delete;

  IBase* queryInterface(InterfaceId iid) override;

  uint32_t read(void* buffer, uint32_t n) override;
  uint32_t write(const void* buffer, uint32_t n) override;
  bool skip(uint32_t n) override;
  uint32_t bytesLeft() override;
  IBasicStream* clone() override;
  bool canRead() override;
  bool canWrite() override;

  void setStream(IBasicStream* stream) override;
  IBasicStream* getStream() override { return m_stream; }
  // The read-buffer size used for refills; a larger size enlarges the buffer, 0 is refused.
  void setBufferSize(uint32_t n) override;
  uint32_t getBufferSize() override { return m_readBufferSize; }

  bool seek(int32_t origin, int32_t offset) override;
  uint32_t tell() override;
  uint32_t getSize() override;

  IAsyncRequest* beginRead(void* buffer, uint32_t offset, uint32_t n) override;
  uint32_t endRead(IAsyncRequest* request) override;
  IAsyncRequest* beginWrite(const void* buffer, uint32_t offset, uint32_t n) override;
  uint32_t endWrite(IAsyncRequest* request) override;

 private:
  ~BufferedStream() override;  // flushes the written bytes still waiting, then lets the stream go
  // Passes the waiting written bytes to the wrapped stream.
  void flushWrites();
  // Drops read-ahead bytes, moving the wrapped stream back to the logical position.
  void dropReadAhead();
  uint32_t unread() const { return m_readValid - m_readPosition; }
  void releaseStream();

  IBasicStream* m_stream = nullptr;
  IStream* m_seekable = nullptr;
  IAsyncStream* m_async = nullptr;
  uint32_t m_readBufferSize = 65536;
  uint32_t m_readValid = 0;
  uint32_t m_readPosition = 0;
  std::vector<uint8_t> m_readBuffer;
  uint32_t m_writeBufferSize = 65536;
  uint32_t m_writeWaiting = 0;
  std::vector<uint8_t> m_writeBuffer;
};

// Wraps an inner stream in a new buffered stream and returns its IStream face;
// the wrapper takes its own reference, the caller keeps (and drops) its own.
IStream* wrapInBufferedStream(IBasicStream* inner);

}  // namespace orka::tes2::io
