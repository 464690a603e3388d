#include "engine/iofile/FlatArchiveStreams.h"

#include <lzo/lzoconf.h>

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/StreamUtil.h"
#include "engine/iofile/LzoCodecs.h"

namespace orka::tes2::io {

namespace {
// At most this many compressed bytes are fetched in one call (and held).
constexpr uint64_t c_maxSpan = 1u << 20;
}  // namespace

FlatEntryStreamBase::FlatEntryStreamBase(FlatArchive* archive, const FlatEntryRecord& entry, const std::string& name)
    : m_archive(archive), m_entry(entry), m_name(name) {
  m_archive->addRef();
  m_archive->entryStreamOpened();
}

FlatEntryStreamBase::~FlatEntryStreamBase() {
  m_archive->entryStreamClosed();
  m_archive->release();
}

IBase* FlatEntryStreamBase::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IBasicStream || iid == IID_IStream ? this : nullptr;
}

bool FlatEntryStreamBase::skip(uint32_t n) {
  uint32_t left = length() - m_position;
  if (n > left) {
    m_position = length();
    return false;
  }
  m_position += n;
  return true;
}

bool FlatEntryStreamBase::seek(int32_t origin, int32_t offset) {
  uint32_t position;
  if (!computeSeekPosition(origin, offset, length(), m_position, position)) {
    ORKA_LOG(DTError) << "Seek failed, origin: " << origin << ", offset: " << offset;
    return false;
  }
  m_position = position;
  return true;
}

uint32_t StoredEntryStream::read(void* buffer, uint32_t n) {
  ORKA_ASSERT(buffer != 0, "");
  uint32_t left = m_entry.size - m_position;
  uint32_t size2 = n < left ? n : left;
  if (!buffer || size2 == 0) return 0;
  IStream* file = m_archive->archiveStream();
  if (!file) return 0;
  bool res = file->seek(SOBegin, static_cast<int32_t>(m_entry.offset + m_position));
  ORKA_ASSERT(res == true, "Failed seeking to file offset " << m_entry.offset + m_position);
  if (!res) return 0;
  uint32_t bytesRead = file->read(buffer, size2);
  ORKA_ASSERT(bytesRead == size2, "bytesRead != size2 " << bytesRead << " != " << size2);
  m_position += bytesRead;
  return bytesRead;
}

IBasicStream* StoredEntryStream::clone() { return new StoredEntryStream(m_archive, m_entry, m_name); }

CompressedEntryStream* CompressedEntryStream::create(FlatArchive* archive, const FlatEntryRecord& entry,
                                                     const std::string& name) {
  auto* stream = new CompressedEntryStream(archive, entry, name);
  if (!archive->readBlockTable(entry, stream->m_blocks)) {
    stream->release();
    return nullptr;
  }
  uint32_t start = 0;
  for (const FlatBlock& block : stream->m_blocks) {
    stream->m_starts.push_back(start);
    start += block.size;
  }
  return stream;
}

int32_t CompressedEntryStream::findBlock(uint32_t position) const {
  for (size_t i = 0; i < m_blocks.size(); ++i)
    if (position >= m_starts[i] && position < m_starts[i] + m_blocks[i].size) return static_cast<int32_t>(i);
  return -1;
}

uint32_t CompressedEntryStream::blockOffset(int32_t index) const {
  return m_entry.offset + 4 + 12 * static_cast<uint32_t>(m_blocks.size()) + m_blocks[index].position;
}

const uint8_t* CompressedEntryStream::compressedBlock(int32_t index, uint32_t wantedEnd) {
  const uint32_t at = blockOffset(index);
  const uint32_t size = m_blocks[index].compressedSize;
  // The block table was checked: every block lies inside its entry, inside the file.
  // A mapped archive file is decoded in place.
  uint64_t mappedSize = 0;
  if (const uint8_t* mapped = m_archive->mappedFile(mappedSize)) {
    if (uint64_t(at) + size <= mappedSize) return mapped + at;
    ORKA_LOG(DTError) << "Flat archive entry " << m_name << ": block " << index << " cut short";
    return nullptr;
  }
  if (m_spanLength != 0 && at >= m_spanOffset && uint64_t(at) + size <= uint64_t(m_spanOffset) + m_spanLength)
    return m_compressed.get() + (at - m_spanOffset);
  // One read call for the run of blocks the caller wants that follow each
  // other in the file; a call per block costs more than decoding it.
  uint64_t end = uint64_t(at) + size;
  for (size_t next = size_t(index) + 1; next < m_blocks.size() && m_starts[next] < wantedEnd; ++next) {
    if (blockOffset(static_cast<int32_t>(next)) != end || end - at >= c_maxSpan) break;
    end += m_blocks[next].compressedSize;
  }
  const uint32_t length = static_cast<uint32_t>(end - at);
  if (m_compressedCapacity < length) {
    m_compressed.reset(new uint8_t[length]);
    m_compressedCapacity = length;
  }
  m_spanLength = 0;
  IStream* file = m_archive->archiveStream();
  if (!file) return nullptr;
  if (!file->seek(SOBegin, static_cast<int32_t>(at))) return nullptr;
  uint32_t sizeRead = file->read(m_compressed.get(), length);
  ORKA_ASSERT(sizeRead == length, "Couldn't read compressed block of " << length << " from offset " << std::hex << at);
  if (sizeRead < size) {
    ORKA_LOG(DTError) << "Flat archive entry " << m_name << ": block " << index << " cut short";
    return nullptr;
  }
  m_spanOffset = at;
  m_spanLength = sizeRead;
  return m_compressed.get();
}

bool CompressedEntryStream::decodeBlock(int32_t index, uint8_t* target, uint32_t capacity, uint32_t wantedEnd) {
  const FlatBlock& block = m_blocks[index];
  const uint8_t* compressed = compressedBlock(index, wantedEnd);
  if (!compressed) return false;
  uint32_t blarg = capacity;
  int cres = lzoDecompress(m_archive->codecRow(), compressed, block.compressedSize, target, blarg);
  if (cres == LZO_E_INPUT_NOT_CONSUMED) {
    ORKA_LOG(DTWarning) << "Block not consumed";
  }
  // A block must decode to exactly its listed size, or its bytes cannot be trusted.
  if ((cres != LZO_E_OK && cres != LZO_E_INPUT_NOT_CONSUMED) || blarg != block.size) {
    ORKA_ASSERT(cres == 0, "Couldn't decompress block! (" << cres << ")");
    ORKA_LOG(DTError) << "Flat archive entry " << m_name << ": block " << index << " does not decompress ("
                      << cres << ")";
    return false;
  }
  return true;
}

uint32_t CompressedEntryStream::read(void* buffer, uint32_t n) {
  ORKA_ASSERT(buffer != 0, "");
  if (!buffer) return 0;
  uint32_t left = m_entry.size - m_position;
  if (n > left) n = left;
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t copied = 0;
  while (copied < n) {
    bool inBlock = m_decoded >= 0 && m_position >= m_starts[m_decoded] &&
                   m_position < m_starts[m_decoded] + m_blocks[m_decoded].size;
    if (!inBlock) {
      int32_t index = findBlock(m_position);
      if (index < 0) {
        ORKA_LOG(DTError) << "Flat archive entry " << m_name << ": no block holds position " << m_position;
        break;
      }
      uint32_t size = m_blocks[index].size;
      // A whole block wanted from its start is decoded straight into the caller's buffer.
      if (m_position == m_starts[index] && n - copied >= size) {
        if (!decodeBlock(index, out + copied, size, m_position + (n - copied))) break;
        copied += size;
        m_position += size;
        continue;
      }
      m_decoded = -1;
      if (!m_decodeBuffer) m_decodeBuffer.reset(new uint8_t[c_flatDecodeBufferSize]);
      if (!decodeBlock(index, m_decodeBuffer.get(), c_flatDecodeBufferSize, m_position + (n - copied))) break;
      m_decoded = index;
    }
    uint32_t inside = m_position - m_starts[m_decoded];
    uint32_t take = n - copied;
    if (take > m_blocks[m_decoded].size - inside) take = m_blocks[m_decoded].size - inside;
    std::memcpy(out + copied, m_decodeBuffer.get() + inside, take);
    copied += take;
    m_position += take;
  }
  return copied;
}

FlatEntryWriter::FlatEntryWriter(FlatArchive* archive, const std::string& name)
    : m_archive(archive), m_name(name), m_memory(new MemoryStream()) {
  m_archive->addRef();
}

FlatEntryWriter::~FlatEntryWriter() {
  m_archive->writeFile(m_name, m_memory->getBuffer(), m_memory->getSize(), true);
  m_memory->release();
  m_archive->release();
}

IBase* FlatEntryWriter::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IBasicStream || iid == IID_IStream ? this : nullptr;
}

}  // namespace orka::tes2::io
