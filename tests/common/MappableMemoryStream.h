#pragma once
// A read-only stream over bytes held in memory that also answers
// IID_IMappedStream, as a disk file opened for reading does, so tests and fuzz
// targets reach the in-place paths of their readers. The bytes sit in an
// allocation of exactly their size: a read past them is an address error.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/io/IStream.h"
#include "engine/io/StreamUtil.h"

namespace orka::test {

class MappableMemoryStream final : public tes2::RefCounted<tes2::io::IStream, tes2::io::IMappedStream> {
 public:
  explicit MappableMemoryStream(const std::string& bytes)
      : m_bytes(new uint8_t[bytes.size()]), m_size(static_cast<uint32_t>(bytes.size())) {
    if (m_size) std::memcpy(m_bytes.get(), bytes.data(), m_size);
  }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    using namespace tes2::io;
    if (iid == IID_IMappedStream) return static_cast<IMappedStream*>(this);
    if (iid == tes2::IID_IBase || iid == IID_IBasicStream || iid == IID_IStream) return static_cast<IStream*>(this);
    return nullptr;
  }
  uint32_t read(void* buffer, uint32_t n) override {
    uint32_t take = std::min(n, m_size - m_position);
    if (take) std::memcpy(buffer, m_bytes.get() + m_position, take);
    m_position += take;
    return take;
  }
  uint32_t write(const void*, uint32_t) override { return 0; }
  bool skip(uint32_t n) override { return seek(tes2::io::SOCurrent, static_cast<int32_t>(n)); }
  uint32_t bytesLeft() override { return m_size - m_position; }
  tes2::io::IBasicStream* clone() override { return nullptr; }
  bool canRead() override { return true; }
  bool canWrite() override { return false; }
  bool seek(int32_t origin, int32_t offset) override {
    uint32_t position;
    if (!tes2::io::computeSeekPosition(origin, offset, m_size, m_position, position)) return false;
    m_position = position;
    return true;
  }
  uint32_t tell() override { return m_position; }
  uint32_t getSize() override { return m_size; }
  const uint8_t* mapContents(uint64_t& size) override {
    size = m_size;
    return m_size ? m_bytes.get() : nullptr;
  }

 private:
  ~MappableMemoryStream() override = default;
  std::unique_ptr<uint8_t[]> m_bytes;
  uint32_t m_size;
  uint32_t m_position = 0;
};

}  // namespace orka::test
