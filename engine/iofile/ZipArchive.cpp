#include "engine/iofile/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/MemoryStream.h"
#include "engine/iofile/PathSafety.h"

namespace orka::tes2::io {

namespace {

constexpr uint32_t c_endRecordSize = 22;
constexpr uint32_t c_endSearchSpan = 65557;  // end record plus the longest comment
constexpr uint32_t c_endSearchStep = 1002;
constexpr uint32_t c_endSearchBlock = 1024;
constexpr uint32_t c_centralHeaderRest = 42;  // after the 4 signature bytes
constexpr uint32_t c_localHeaderSize = 30;
constexpr uint32_t c_maxNameLength = 1024;
constexpr uint32_t c_inflateChunk = 4192;
// Deflate cannot expand data by more than about 1032:1; a larger claim is damage.
constexpr uint64_t c_maxDeflateRatio = 1032;

bool isEndSignature(const uint8_t* p) { return p[0] == 0x50 && p[1] == 0x4B && p[2] == 0x05 && p[3] == 0x06; }
bool isCentralSignature(const uint8_t* p) {
  return p[0] == 0x50 && p[1] == 0x4B && p[2] == 0x01 && p[3] == 0x02;
}

std::string lookupKey(const std::string& path) {
  std::string key = unifySeparatorsCopy(path, '/');
  toLowerInPlace(key);
  return key;
}

}  // namespace

// ---- handler ----

IBase* ZipArchiveHandler::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IArchiveHandler) return this;
  return nullptr;
}

IFileSystem* ZipArchiveHandler::openArchive(const std::string& path, IFileSystem* baseSystem, uint32_t,
                                            const std::string&) {
  if (!baseSystem) return nullptr;
  ZipArchive* archive = new ZipArchive(this, baseSystem);
  if (!archive->openFile(path)) {
    archive->release();
    return nullptr;
  }
  return archive;
}

// ---- archive ----

ZipArchive::ZipArchive(IArchiveHandler* handler, IFileSystem* baseSystem)
    : m_handler(handler), m_baseSystem(baseSystem) {
  m_handler->addRef();
  m_baseSystem->addRef();
}

ZipArchive::~ZipArchive() {
  if (m_stream) m_stream->release();
  m_baseSystem->release();
  m_handler->release();
}

IBase* ZipArchive::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IArchive) return this;
  return nullptr;
}

bool ZipArchive::readExact(void* buffer, uint32_t n) { return m_stream->read(buffer, n) == n; }

// Searches the last 65,557 bytes backwards in overlapping blocks of 1,024 bytes.
bool ZipArchive::findEndRecord(uint32_t fileSize, uint32_t& directoryOffset) {
  const uint32_t floor = fileSize > c_endSearchSpan ? fileSize - c_endSearchSpan : 0;
  uint8_t block[c_endSearchBlock];
  uint32_t start = fileSize;
  do {
    start = start > c_endSearchStep ? start - c_endSearchStep : 0;
    if (!m_stream->seek(SOBegin, static_cast<int32_t>(start))) return false;
    uint32_t got = m_stream->read(block, c_endSearchBlock);
    if (got >= c_endRecordSize) {
      // The first byte of a block is covered by the next lower block.
      for (uint32_t i = got - c_endRecordSize; i >= 1; --i) {
        if (isEndSignature(block + i)) {
          directoryOffset = getLE32(block + i + 16);
          return true;
        }
      }
    }
  } while (start > floor);
  return false;
}

bool ZipArchive::openFile(const std::string& path) {
  m_path = path;
  m_stream = m_baseSystem->open(path, FCOpenExisting, FARead, 0);
  if (!m_stream) return false;
  if (!m_stream->seek(SOEnd, 0)) return false;
  m_fileSize = m_stream->tell();

  uint32_t directoryOffset = 0;
  if (!findEndRecord(m_fileSize, directoryOffset)) return true;  // no end record: empty archive
  if (directoryOffset >= m_fileSize || !m_stream->seek(SOBegin, static_cast<int32_t>(directoryOffset))) {
    ORKA_LOG(DTError) << "ZIP archive \"" << path << "\": central directory offset " << directoryOffset
                      << " lies beyond the end of the file (" << m_fileSize << " bytes)";
    return false;
  }

  uint8_t header[c_centralHeaderRest];
  char name[c_maxNameLength];
  for (;;) {
    uint8_t signature[4];
    if (m_stream->read(signature, 4) != 4 || !isCentralSignature(signature)) break;
    if (!readExact(header, c_centralHeaderRest)) {
      ORKA_LOG(DTError) << "ZIP archive \"" << path << "\": central directory is cut short";
      return false;
    }
    // Offsets below are those of the full header minus its 4 signature bytes.
    const uint32_t nameLength = getLE16(header + 24);
    const uint32_t extraLength = getLE16(header + 26);
    const uint32_t commentLength = getLE16(header + 28);
    if (nameLength > c_maxNameLength || !readExact(name, nameLength)) {
      ORKA_LOG(DTError) << "ZIP archive \"" << path << "\": bad entry name in the central directory";
      return false;
    }
    if (!m_stream->skip(extraLength + commentLength) && extraLength + commentLength > 0) {
      ORKA_LOG(DTError) << "ZIP archive \"" << path << "\": central directory is cut short";
      return false;
    }
    if (nameLength == 0 || name[nameLength - 1] == '/' || name[nameLength - 1] == '\\') continue;

    ZipEntry entry;
    entry.name.assign(name, nameLength);
    unifySeparators(entry.name, '/');
    if (!isConfinedRelativePath(entry.name)) {
      ORKA_LOG(DTError) << "ZIP archive \"" << path << "\": entry \"" << entry.name
                        << "\" points outside the archive's folder and is ignored";
      continue;
    }
    entry.method = getLE16(header + 6);
    entry.compressedSize = getLE32(header + 16);
    entry.uncompressedSize = getLE32(header + 20);
    entry.localHeaderOffset = getLE32(header + 38);
    m_index.emplace(toLowerCopy(entry.name), m_entries.size());
    m_entries.push_back(std::move(entry));
  }
  if (m_entries.empty()) {
    ORKA_LOG(DTError) << "ZIP archive \"" << path << "\" holds no readable entry";
    return false;
  }
  return true;
}

const ZipEntry* ZipArchive::findEntry(const std::string& path) const {
  auto it = m_index.find(lookupKey(path));
  return it == m_index.end() ? nullptr : &m_entries[it->second];
}

IStream* ZipArchive::open(const std::string& path, int32_t creation, int32_t access, uint32_t) {
  if (creation == FCCreateAlways || creation == FCCreateNew) return nullptr;
  if (access == FAReadWrite || access == FAWrite) return nullptr;
  const ZipEntry* entry = findEntry(path);
  if (!entry) return nullptr;

  // Refuse what cannot be read, and sizes that no valid entry of this file
  // can have, before allocating.
  if (entry->method != 0 && entry->method != 8) {
    ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": entry \"" << entry->name
                      << "\" uses the unsupported compression method " << entry->method;
    return nullptr;
  }
  const uint64_t size = entry->uncompressedSize;
  if (entry->compressedSize > m_fileSize || (entry->method == 0 && size > m_fileSize) ||
      (entry->method == 8 && size > uint64_t{entry->compressedSize} * c_maxDeflateRatio + 1024)) {
    ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": entry \"" << entry->name
                      << "\" declares an impossible size of " << size << " bytes";
    return nullptr;
  }
  MemoryStream* stream = new MemoryStream();
  if (size == 0) {
    // An empty file is a valid entry, even though reading it delivers nothing.
    return static_cast<IMemoryStream*>(stream);
  } else {
    stream->setSize(entry->uncompressedSize);
    uint32_t bytesRead = 0;
    if (stream->getSize() == entry->uncompressedSize &&
        readEntry(*entry, stream->getBuffer(), entry->uncompressedSize, bytesRead) &&
        bytesRead == entry->uncompressedSize) {
      return static_cast<IMemoryStream*>(stream);
    }
  }
  stream->release();
  return nullptr;
}

bool ZipArchive::readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  bytesRead = 0;
  const ZipEntry* entry = findEntry(path);
  if (!entry || !buffer) return false;
  return readEntry(*entry, static_cast<uint8_t*>(buffer), maxBytes, bytesRead);
}

bool ZipArchive::readEntry(const ZipEntry& entry, uint8_t* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  bytesRead = 0;
  if (entry.uncompressedSize > maxBytes) return false;

  uint8_t local[c_localHeaderSize];
  if (uint64_t{entry.localHeaderOffset} + c_localHeaderSize > m_fileSize ||
      !m_stream->seek(SOBegin, static_cast<int32_t>(entry.localHeaderOffset)) ||
      !readExact(local, c_localHeaderSize)) {
    ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": local header of \"" << entry.name
                      << "\" lies beyond the end of the file";
    return false;
  }
  const uint64_t dataStart = uint64_t{entry.localHeaderOffset} + c_localHeaderSize + getLE16(local + 26) +
                             getLE16(local + 28);
  if (dataStart + entry.compressedSize > m_fileSize) {
    ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": data of \"" << entry.name
                      << "\" runs past the end of the file";
    return false;
  }
  if (!m_stream->seek(SOBegin, static_cast<int32_t>(dataStart))) return false;

  switch (entry.method) {
    case 0:
      // A stored entry's bytes go straight into the buffer: never more than it holds.
      if (entry.compressedSize > maxBytes) {
        ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": stored entry \"" << entry.name
                          << "\" is larger than its declared size";
        return false;
      }
      bytesRead = m_stream->read(buffer, entry.compressedSize);
      return bytesRead != 0;
    case 8:
      if (entry.compressedSize == 0 || !inflateEntry(entry, buffer)) return false;
      bytesRead = entry.uncompressedSize;
      return true;
    default:
      ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": entry \"" << entry.name
                        << "\" uses the unsupported compression method " << entry.method;
      return false;
  }
}

// Raw inflate of the entry's compressed bytes (positioned at the stream) into
// a buffer of exactly the entry's uncompressed size.
bool ZipArchive::inflateEntry(const ZipEntry& entry, uint8_t* buffer) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
  zs.next_out = buffer;
  zs.avail_out = entry.uncompressedSize;

  uint8_t chunk[c_inflateChunk];
  uint32_t left = entry.compressedSize;
  int result = Z_OK;
  bool readShort = false;
  while (left > 0) {
    const uint32_t want = std::min(left, c_inflateChunk);
    const uint32_t got = m_stream->read(chunk, want);
    if (got != want) {
      readShort = true;
      break;
    }
    left -= want;
    zs.next_in = chunk;
    zs.avail_in = want;
    result = inflate(&zs, left > 0 ? Z_PARTIAL_FLUSH : Z_FINISH);
    if (result == Z_STREAM_END) break;
    if (result != Z_OK && result != Z_BUF_ERROR) break;
  }
  inflateEnd(&zs);
  const bool ok = !readShort && (result == Z_STREAM_END || (result == Z_BUF_ERROR && zs.avail_out == 0));
  if (!ok) {
    ORKA_LOG(DTError) << "ZIP archive \"" << m_path << "\": entry \"" << entry.name
                      << "\" could not be inflated";
  }
  return ok;
}

uint32_t ZipArchive::listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) {
  std::string directory = toDirectoryPath(path, '/');
  items.clear();
  for (const ZipEntry& entry : m_entries) {
    std::string rest;
    if (recursive) {
      if (entry.name.size() < directory.size() || !startsWithNoCase(entry.name, directory, directory.size()))
        continue;
      rest = entry.name.substr(directory.size());
    } else {
      size_t slash = entry.name.rfind('/');
      size_t split = slash == std::string::npos ? 0 : slash + 1;
      if (split != directory.size() || !startsWithNoCase(entry.name, directory, directory.size())) continue;
      rest = entry.name.substr(split);
    }
    FileInfo info;
    info.name = rest;
    info.size = entry.uncompressedSize;
    items.push_back(std::move(info));
  }
  return static_cast<uint32_t>(items.size());
}

bool ZipArchive::getFileInfo(const std::string& path, FileInfo& info) {
  const ZipEntry* entry = findEntry(path);
  if (!entry) return false;
  info.name = entry->name;
  info.isDirectory = false;
  info.size = entry->uncompressedSize;
  return true;
}

}  // namespace orka::tes2::io
