#include "engine/io/BufferedStream.h"

#include <cstring>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"

namespace orka::tes2::io {

BufferedStream::BufferedStream() : m_readBuffer(65536), m_writeBuffer(65536) {}

BufferedStream::~BufferedStream() {
  flushWrites();
  releaseStream();
}

IBase* BufferedStream::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IBasicStream:
    case IID_IBufferedStream:
      return static_cast<IBufferedStream*>(this);
    case IID_IStream:
      return static_cast<IStream*>(this);
    case IID_IAsyncStream:
      return static_cast<IAsyncStream*>(this);
    default:
      return nullptr;
  }
}

void BufferedStream::releaseStream() {
  if (m_async) m_async->release();
  if (m_seekable) m_seekable->release();
  if (m_stream) m_stream->release();
  m_async = nullptr;
  m_seekable = nullptr;
  m_stream = nullptr;
}

void BufferedStream::setStream(IBasicStream* stream) {
  flushWrites();
  releaseStream();
  m_stream = stream;
  if (!stream) return;
  stream->addRef();
  m_seekable = queryAs<IStream>(stream, IID_IStream);
  if (m_seekable) m_seekable->addRef();
  m_async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
  if (m_async) m_async->addRef();
}

void BufferedStream::setBufferSize(uint32_t n) {
  if (n == 0) return;
  if (n > m_readBuffer.size()) m_readBuffer.resize(n);
  m_readBufferSize = n;
}

void BufferedStream::flushWrites() {
  if (m_writeWaiting == 0 || !m_stream) return;
  m_stream->write(m_writeBuffer.data(), m_writeWaiting);
  m_writeWaiting = 0;
}

void BufferedStream::dropReadAhead() {
  if (unread() != 0 && m_seekable) m_seekable->seek(SOCurrent, -static_cast<int32_t>(unread()));
  m_readValid = 0;
  m_readPosition = 0;
}

uint32_t BufferedStream::read(void* buffer, uint32_t n) {
  if (!m_stream || !buffer) return 0;
  flushWrites();
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t copied = unread() < n ? unread() : n;
  if (copied) std::memcpy(out, m_readBuffer.data() + m_readPosition, copied);
  m_readPosition += copied;
  if (copied == n) return copied;
  uint32_t remainder = n - copied;
  if (remainder >= m_readBufferSize) {
    m_readValid = 0;
    m_readPosition = 0;
    return copied + m_stream->read(out + copied, remainder);
  }
  m_readValid = m_stream->read(m_readBuffer.data(), m_readBufferSize);
  m_readPosition = 0;
  uint32_t more = m_readValid < remainder ? m_readValid : remainder;
  if (more) std::memcpy(out + copied, m_readBuffer.data(), more);
  m_readPosition = more;
  return copied + more;
}

uint32_t BufferedStream::write(const void* buffer, uint32_t n) {
  if (!m_stream || !buffer || n == 0) return 0;
  // Bytes read ahead lie beyond the logical position that the write goes to.
  if (unread() != 0) dropReadAhead();
  if (n < m_writeBufferSize) {
    if (m_writeWaiting + n > m_writeBufferSize) flushWrites();
    std::memcpy(m_writeBuffer.data() + m_writeWaiting, buffer, n);
    m_writeWaiting += n;
    return n;
  }
  flushWrites();
  return m_stream->write(buffer, n);
}

bool BufferedStream::skip(uint32_t n) {
  if (!m_stream) return false;
  flushWrites();
  if (n <= unread()) {
    m_readPosition += n;
    return true;
  }
  uint32_t rest = n - unread();
  m_readValid = 0;
  m_readPosition = 0;
  return m_stream->skip(rest);
}

uint32_t BufferedStream::bytesLeft() {
  if (!m_stream) return 0;
  flushWrites();
  return m_stream->bytesLeft() + unread();
}

IBasicStream* BufferedStream::clone() {
  ORKA_LOG(DTError) << "BufferedStream doesn't support cloning yet";
  return nullptr;
}

bool BufferedStream::canRead() { return m_stream && m_stream->canRead(); }
bool BufferedStream::canWrite() { return m_stream && m_stream->canWrite(); }

bool BufferedStream::seek(int32_t origin, int32_t offset) {
  if (!m_seekable) return false;
  flushWrites();
  if (origin == SOCurrent) {
    int64_t wanted = int64_t(tell()) + offset;
    if (wanted < 0 || wanted > int64_t(getSize())) return false;
    if (!m_seekable->seek(SOBegin, static_cast<int32_t>(wanted))) return false;
  } else if (!m_seekable->seek(origin, offset)) {
    return false;
  }
  m_readValid = 0;
  m_readPosition = 0;
  return true;
}

uint32_t BufferedStream::tell() {
  if (!m_seekable) return 0;
  flushWrites();
  return m_seekable->tell() - unread();
}

uint32_t BufferedStream::getSize() {
  if (!m_seekable) return 0;
  flushWrites();
  return m_seekable->getSize();
}

IAsyncRequest* BufferedStream::beginRead(void* buffer, uint32_t offset, uint32_t n) {
  return m_async ? m_async->beginRead(buffer, offset, n) : nullptr;
}
uint32_t BufferedStream::endRead(IAsyncRequest* request) { return m_async ? m_async->endRead(request) : 0; }
IAsyncRequest* BufferedStream::beginWrite(const void* buffer, uint32_t offset, uint32_t n) {
  return m_async ? m_async->beginWrite(buffer, offset, n) : nullptr;
}
uint32_t BufferedStream::endWrite(IAsyncRequest* request) { return m_async ? m_async->endWrite(request) : 0; }

IStream* wrapInBufferedStream(IBasicStream* inner) {
  // Made through the class registry when the file module is registered there,
  // so that another buffered stream class can stand in.
  IBufferedStream* buffered = nullptr;
  if (g_classManager)
    buffered = static_cast<IBufferedStream*>(g_classManager->createInstance(CLSID_BufferedStream, IID_IBufferedStream,
                                                                             nullptr));
  if (!buffered) buffered = new BufferedStream();
  buffered->setStream(inner);
  auto* stream = queryAs<IStream>(buffered, IID_IStream);
  if (!stream) {
    buffered->release();
    return nullptr;
  }
  return stream;
}

}  // namespace orka::tes2::io
