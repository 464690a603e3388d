#include "engine/io/MemoryStream.h"

#include <cstdlib>
#include <cstring>

#include "engine/io/StreamUtil.h"

namespace orka::tes2::io {

IBase* CompletedRequest::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IAsyncRequest) return this;
  return nullptr;
}

MemoryStream::~MemoryStream() { std::free(m_buffer); }

IBase* MemoryStream::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IBasicStream:
    case IID_IStream:
    case IID_IMemoryStream:
    case IID_IMemoryStreamAlt:
      return static_cast<IMemoryStream*>(this);
    case IID_IAsyncStream:
      return static_cast<IAsyncStream*>(this);
    default:
      return nullptr;
  }
}

bool MemoryStream::reserve(uint64_t capacity) {
  if (capacity > UINT32_MAX) return false;
  void* grown = std::realloc(m_buffer, static_cast<size_t>(capacity));
  if (!grown && capacity != 0) return false;
  m_buffer = static_cast<uint8_t*>(grown);
  m_capacity = static_cast<uint32_t>(capacity);
  return true;
}

uint32_t MemoryStream::read(void* buffer, uint32_t n) {
  uint32_t count = n < m_size - m_position ? n : m_size - m_position;
  if (count == 0 || !buffer) return 0;
  std::memcpy(buffer, m_buffer + m_position, count);
  m_position += count;
  return count;
}

uint32_t MemoryStream::write(const void* buffer, uint32_t n) {
  if (n == 0 || !buffer) return 0;
  uint64_t end = uint64_t(m_position) + n;
  if (m_maxSize != 0 && end > m_maxSize) return 0;
  if (end > UINT32_MAX) return 0;
  if (end > m_capacity) {
    uint64_t grown = m_capacity < n ? uint64_t(m_capacity) + 2 * uint64_t(n) : 2 * uint64_t(m_capacity);
    if (grown > UINT32_MAX) grown = UINT32_MAX;
    if (!reserve(grown)) return 0;
  }
  std::memcpy(m_buffer + m_position, buffer, n);
  m_position += n;
  if (m_position > m_size) m_size = m_position;
  return n;
}

bool MemoryStream::skip(uint32_t n) {
  if (m_size == m_position) return false;
  uint32_t left = m_size - m_position;
  m_position += n < left ? n : left;
  return true;
}

bool MemoryStream::seek(int32_t origin, int32_t offset) {
  uint32_t position;
  if (!computeSeekPosition(origin, offset, m_size, m_position, position)) return false;
  m_position = position;
  return true;
}

void MemoryStream::setSize(uint32_t n) {
  if (n > m_capacity && !reserve(n)) return;
  m_size = n;
  if (m_position > n) m_position = n;
}

void MemoryStream::clear() {
  m_size = 0;
  m_position = 0;
}

IAsyncRequest* MemoryStream::beginRead(void* buffer, uint32_t offset, uint32_t n) {
  if (!buffer || uint64_t(offset) + n > m_size) return nullptr;
  if (n) std::memcpy(buffer, m_buffer + offset, n);
  return new CompletedRequest(n);
}

IAsyncRequest* MemoryStream::beginWrite(const void* buffer, uint32_t offset, uint32_t n) {
  if (!buffer || uint64_t(offset) + n > m_size) return nullptr;
  if (n) std::memcpy(m_buffer + offset, buffer, n);
  return new CompletedRequest(n);
}

uint32_t MemoryStream::endRead(IAsyncRequest* request) {
  return request ? static_cast<CompletedRequest*>(request)->bytes() : 0;
}

uint32_t MemoryStream::endWrite(IAsyncRequest* request) { return endRead(request); }

}  // namespace orka::tes2::io
