#include "engine/iofile/FlatArchiveStreams.h"

#include <lzo/lzoconf.h>

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/StreamUtil.h"
#include "engine/iofile/LzoCodecs.h"

namespace orka::tes2::io {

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
  stream->m_decodeBuffer.resize(c_flatDecodeBufferSize);
  return stream;
}

int32_t CompressedEntryStream::findBlock(uint32_t position) const {
  for (size_t i = 0; i < m_blocks.size(); ++i)
    if (position >= m_starts[i] && position < m_starts[i] + m_blocks[i].size) return static_cast<int32_t>(i);
  return -1;
}

bool CompressedEntryStream::decodeBlock(int32_t index, uint8_t* target, uint32_t capacity) {
  const FlatBlock& block = m_blocks[index];
  if (m_compressed.size() < block.compressedSize) m_compressed.resize(block.compressedSize + block.compressedSize / 2);
  IStream* file = m_archive->archiveStream();
  if (!file) return false;
  uint32_t at = m_entry.offset + 4 + 12 * static_cast<uint32_t>(m_blocks.size()) + block.position;
  if (!file->seek(SOBegin, static_cast<int32_t>(at))) return false;
  uint32_t sizeRead = file->read(m_compressed.data(), block.compressedSize);
  ORKA_ASSERT(sizeRead == block.compressedSize, "Couldn't read compressed block of " << block.compressedSize
                                                    << " from offset " << std::hex << at);
  if (sizeRead != block.compressedSize) {
    ORKA_LOG(DTError) << "Flat archive entry " << m_name << ": block " << index << " cut short";
    return false;
  }
  uint32_t blarg = capacity;
  int cres = lzoDecompress(m_archive->codecRow(), m_compressed.data(), block.compressedSize, target, blarg);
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
        if (!decodeBlock(index, out + copied, size)) break;
        copied += size;
        m_position += size;
        continue;
      }
      m_decoded = -1;
      if (!decodeBlock(index, m_decodeBuffer.data(), c_flatDecodeBufferSize)) break;
      m_decoded = index;
    }
    uint32_t inside = m_position - m_starts[m_decoded];
    uint32_t take = n - copied;
    if (take > m_blocks[m_decoded].size - inside) take = m_blocks[m_decoded].size - inside;
    std::memcpy(out + copied, m_decodeBuffer.data() + inside, take);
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
