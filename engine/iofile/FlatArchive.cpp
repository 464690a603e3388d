#include "engine/iofile/FlatArchive.h"

#include <cstring>
#include <set>

#include "engine/core/BuildProfile.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/BufferedStream.h"
#include "engine/io/StreamUtil.h"
#include "engine/iofile/ArchiveMount.h"
#include "engine/iofile/FlatArchiveStreams.h"
#include "engine/iofile/LzoCodecs.h"

namespace orka::tes2::io {

namespace {

constexpr uint32_t c_recordSize = 24;
// The most a compressor writes for one 32 KB block.
constexpr uint32_t c_maxCompressedBlock = lzoWorstCase(c_flatBlockSize);

bool readRecord(IBasicStream* stream, FlatEntryRecord& record) {
  uint8_t bytes[c_recordSize];
  if (stream->read(bytes, c_recordSize) != c_recordSize) return false;
  record.storedSize = getLE32(bytes);
  record.size = getLE32(bytes + 4);
  record.offset = getLE32(bytes + 8);
  record.fileTime = uint64_t(getLE32(bytes + 12)) | uint64_t(getLE32(bytes + 16)) << 32;
  record.unused = getLE32(bytes + 20);
  return true;
}

void writeRecord(IBasicStream* stream, const FlatEntryRecord& record) {
  uint8_t bytes[c_recordSize];
  putLE32(bytes, record.storedSize);
  putLE32(bytes + 4, record.size);
  putLE32(bytes + 8, record.offset);
  putLE32(bytes + 12, static_cast<uint32_t>(record.fileTime));
  putLE32(bytes + 16, static_cast<uint32_t>(record.fileTime >> 32));
  putLE32(bytes + 20, record.unused);
  stream->write(bytes, c_recordSize);
}

}  // namespace

bool FlatArchive::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return compareNoCase(a, b) < 0;
}

FlatArchive::FlatArchive(FlatArchiveHandler* handler, IFileSystem* baseSystem)
    : m_handler(handler), m_baseSystem(baseSystem) {
  m_handler->addRef();
  if (m_baseSystem) m_baseSystem->addRef();
}

FlatArchive::~FlatArchive() {
  if (m_modified && isLauncherProfile() && m_stream) {
    writeDirectory();
    writeFileList();
  }
  releaseStream();
  if (m_baseSystem) m_baseSystem->release();
  m_handler->release();
}

IBase* FlatArchive::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IFileSystem:
    case IID_IArchive:
    case IID_IFlatArchive:
      return static_cast<IFlatArchive*>(this);
    default:
      return nullptr;
  }
}

IArchiveHandler* FlatArchive::getArchiveHandler() { return m_handler; }

std::string FlatArchive::normaliseName(const std::string& path) {
  std::string text;
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c != '/' || text.empty() || text.back() != '/') text.push_back(c);
  }
  if (!text.empty() && text[0] == '/') text.erase(0, 1);
  for (size_t at = text.find("/../"); at != std::string::npos; at = text.find("/../")) {
    size_t start = at == 0 ? std::string::npos : text.rfind('/', at - 1);
    if (start == std::string::npos) {
      text.erase(0, at + 4);  // no directory before it: "b/../c" becomes "c"
    } else {
      text.erase(start, at + 3 - start);
    }
  }
  return text;
}

std::string FlatArchive::mountPathOf(const std::string& archivePath) {
  std::string path = unifySeparatorsCopy(archivePath, '/');
  size_t archives = toLowerCopy(path).find("archives/");
  if (archives != std::string::npos) path.erase(0, archives + 9);
  return archiveMountDirectory(path) + "/";
}

bool FlatArchive::openFile(const std::string& path, bool writeFlag, const std::string& mountDirectory) {
  m_path = unifySeparatorsCopy(path, '/');
  m_mountPath = mountDirectory.empty() ? mountPathOf(m_path) : mountDirectory + "/";
  if (!m_baseSystem) return false;
  if (writeFlag) {
    if (!isLauncherProfile()) return false;
    m_stream = m_baseSystem->open(m_path, FCCreateAlways, FAReadWrite, c_openUnbuffered);
    if (!m_stream) {
      ORKA_LOG(DTDebug) << "Couldn't open flat archive file \"" << m_path << "\"";
      return false;
    }
    m_writeFlag = true;
    m_modified = true;
    m_compression = 0;
    return true;
  }
  m_stream = m_baseSystem->open(m_path, FCOpenExisting, FARead, c_openUnbuffered);
  if (!m_stream) {
    ORKA_LOG(DTDebug) << "Couldn't open flat archive file \"" << m_path << "\"";
    return false;
  }
  m_fileSize = m_stream->getSize();
  return readDirectory();
}

bool FlatArchive::checkRecord(const std::string& name, const FlatEntryRecord& record) {
  const char* fault = nullptr;
  uint64_t end = uint64_t(record.offset) + record.storedSize;
  if (record.storedSize != 0 && record.offset < c_flatHeaderSize)
    fault = "data overlaps the header";
  else if (end > m_directoryOffset)
    fault = "data lies beyond the data area";
  else if (m_compression == 0 && record.storedSize != record.size)
    fault = "stored size differs from its size";
  else if (m_compression == 1 && record.storedSize < 4 && !(record.storedSize == 0 && record.size == 0))
    fault = "compressed data too short";
  if (!fault) return true;
  ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": entry " << name << " refused: " << fault;
  return false;
}

bool FlatArchive::readDirectory() {
  uint8_t header[c_flatHeaderSize];
  if (!m_stream->seek(SOBegin, 0) || m_stream->read(header, c_flatHeaderSize) != c_flatHeaderSize) {
    ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\" is too short for its header";
    return false;
  }
  m_directoryOffset = getLE32(header);
  m_compression = getLE32(header + 4);
  bool success = false;
  do {
    if (m_directoryOffset < c_flatHeaderSize || uint64_t(m_directoryOffset) + 4 > m_fileSize) break;
    if (!m_stream->seek(SOBegin, static_cast<int32_t>(m_directoryOffset))) break;
    // The directory is read through a buffer: one read of the file, not two per entry.
    IStream* directory = wrapInBufferedStream(m_stream);
    if (!directory) {
      directory = m_stream;
      directory->addRef();
    }
    uint32_t count = 0;
    bool all = SafeStreamUtil::readUInt32(*directory, count);
    for (uint32_t i = 0; all && i < count; ++i) {
      std::string name;
      FlatEntryRecord record;
      if (!SafeStreamUtil::readString(directory, name) || !readRecord(directory, record)) {
        all = false;
        break;
      }
      if (checkRecord(name, record)) m_directory[normaliseName(name)] = record;
    }
    if (all) {
      uint32_t freedCount = 0;
      all = SafeStreamUtil::readUInt32(*directory, freedCount);
      for (uint32_t i = 0; all && i < freedCount; ++i) {
        FlatEntryRecord record;
        if (!readRecord(directory, record)) all = false;
        else m_freed.push_back(record);
      }
    }
    directory->release();
    success = all;
  } while (false);
  ORKA_ASSERT(success, "Error loading file list");
  m_damaged = !success;
  if (!success) {
    ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": damaged directory, " << m_directory.size()
                      << " entries kept";
  }
  if (!isLauncherProfile()) {
    // Every entry must lie below the archive's mount path.
    for (auto it = m_directory.begin(); it != m_directory.end();) {
      std::string directory = getFileDirectory(it->first, '/');
      if (startsWithNoCase(directory, m_mountPath, m_mountPath.size())) {
        ++it;
        continue;
      }
      ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": entry " << it->first << " lies outside its mount path "
                        << m_mountPath << ", refused";
      it = m_directory.erase(it);
    }
  }
  return true;
}

IStream* FlatArchive::archiveStream() {
  if (!m_stream && m_baseSystem) {
    ORKA_LOG(DTDebug) << "Archive \"" << m_path << "\" was closed, reopening";
    m_stream = m_baseSystem->open(m_path, FCOpenExisting, m_writeFlag ? FAReadWrite : FARead, c_openUnbuffered);
  }
  return m_stream;
}

void FlatArchive::entryStreamOpened() {
  archiveStream();
  ++m_openStreams;
}

void FlatArchive::entryStreamClosed() {
  if (m_openStreams) --m_openStreams;
  if (m_openStreams == 0 && m_closePending) {
    m_closePending = false;
    releaseStream();
  }
}

void FlatArchive::closeFile() {
  ORKA_LOG(DTDebug) << "Closing archive file \"" << m_path << "\"";
  if (m_openStreams) {
    m_closePending = true;
    return;
  }
  releaseStream();
}

void FlatArchive::releaseStream() {
  if (m_stream) m_stream->release();
  m_stream = nullptr;
  m_mapTried = false;
  m_mapped = nullptr;
  m_mappedSize = 0;
}

const uint8_t* FlatArchive::mappedFile(uint64_t& size) {
  size = 0;
  IStream* file = archiveStream();
  if (!file || m_writeFlag) return nullptr;
  if (!m_mapTried) {
    m_mapTried = true;
    if (auto* mappable = queryAs<IMappedStream>(file, IID_IMappedStream))
      m_mapped = mappable->mapContents(m_mappedSize);
  }
  size = m_mapped ? m_mappedSize : 0;
  return m_mapped;
}

const FlatEntryRecord* FlatArchive::findEntry(const std::string& path) const {
  auto it = m_directory.find(normaliseName(path));
  return it == m_directory.end() ? nullptr : &it->second;
}

bool FlatArchive::readBlockTable(const FlatEntryRecord& entry, std::vector<FlatBlock>& blocks) {
  blocks.clear();
  IStream* file = archiveStream();
  if (!file) return false;
  uint64_t mappedSize = 0;
  const uint8_t* mapped = mappedFile(mappedSize);
  bool res = mapped ? entry.offset <= mappedSize : file->seek(SOBegin, static_cast<int32_t>(entry.offset));
  ORKA_ASSERT(res == true, "Failed seeking to file offset " << entry.offset);
  // Read from the mapping when there is one, else from the file at the entry's offset.
  auto readAt = [&](uint64_t at, void* target, uint32_t n) {
    if (!mapped) return file->read(target, n) == n;
    if (at + n > mappedSize) return false;
    std::memcpy(target, mapped + at, n);
    return true;
  };
  uint32_t count = 0;
  uint8_t countBytes[4];
  if (res && entry.storedSize >= 4 && readAt(entry.offset, countBytes, 4)) count = getLE32(countBytes);
  else res = false;
  if (!res) {
    ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": cannot read the block count at " << entry.offset;
    return entry.storedSize == 0 && entry.size == 0;
  }
  uint64_t tableEnd = 4 + 12 * uint64_t(count);
  if (tableEnd > entry.storedSize || uint64_t(count) * c_flatBlockSize < entry.size) {
    ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": block table of " << count << " blocks does not fit";
    return false;
  }
  std::vector<uint8_t> table(12 * size_t(count));
  res = table.empty() || readAt(uint64_t(entry.offset) + 4, table.data(), static_cast<uint32_t>(table.size()));
  ORKA_ASSERT(res == true, "Failed reading blocks");
  if (!res) {
    ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": block table cut short";
    return false;
  }
  uint64_t dataSize = entry.storedSize - tableEnd;
  for (uint32_t i = 0; i < count; ++i) {
    FlatBlock block{getLE32(&table[12 * i]), getLE32(&table[12 * i + 4]), getLE32(&table[12 * i + 8])};
    if (block.size > c_flatBlockSize || block.compressedSize > c_maxCompressedBlock ||
        uint64_t(block.position) + block.compressedSize > dataSize) {
      ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": block " << i << " lies outside its entry";
      return false;
    }
    blocks.push_back(block);
  }
  return true;
}

IStream* FlatArchive::open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) {
  std::string name = normaliseName(path);
  m_modified = false;
  if (creation == FCCreateAlways) {
    if (!isLauncherProfile() || !m_writeFlag) {
      ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\" cannot be written: " << name;
      return nullptr;
    }
    return new FlatEntryWriter(this, name);
  }
  if (creation != FCOpenExisting) return nullptr;
  auto it = m_directory.find(name);
  if (it == m_directory.end()) return nullptr;
  if (m_compression == 0) {
    auto* stored = new StoredEntryStream(this, it->second, it->first);
    IStream* bufferedStream = wrapInBufferedStream(stored);
    ORKA_ASSERT(bufferedStream != 0, "");
    if (!bufferedStream) return stored;
    stored->release();
    return bufferedStream;
  }
  if (m_compression == 1) {
    if (access == FAReadWrite) {
      ORKA_LOG(DTError) << "Not supported";
      return nullptr;
    }
    return CompressedEntryStream::create(this, it->second, it->first);
  }
  return nullptr;
}

bool FlatArchive::exists(const std::string& path) { return m_directory.count(normaliseName(path)) != 0; }

bool FlatArchive::deleteFile(const std::string& path) {
  auto it = m_directory.find(normaliseName(path));
  if (it == m_directory.end()) return false;
  m_freed.push_back(it->second);
  m_directory.erase(it);
  m_modified = true;
  if (isLauncherProfile() && m_writeFlag) writeDirectory();
  return true;
}

bool FlatArchive::readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) {
  bytesRead = 0;
  auto it = m_directory.find(normaliseName(path));
  if (it == m_directory.end() || !buffer) return false;
  if (m_compression == 0) {
    // Never more than the entry holds, whatever the buffer's size.
    uint32_t n = maxBytes < it->second.size ? maxBytes : it->second.size;
    IStream* file = archiveStream();
    if (!file || n == 0 || !file->seek(SOBegin, static_cast<int32_t>(it->second.offset))) return false;
    bytesRead = file->read(buffer, n);
  } else if (m_compression == 1) {
    CompressedEntryStream* stream = CompressedEntryStream::create(this, it->second, it->first);
    if (!stream) return false;
    bytesRead = stream->read(buffer, maxBytes);
    stream->release();
  }
  return bytesRead != 0;
}

uint32_t FlatArchive::dataEnd() const {
  uint64_t end = c_flatHeaderSize;
  for (const auto& [name, record] : m_directory) {
    uint64_t entryEnd = uint64_t(record.offset) + record.storedSize;
    if (entryEnd > end) end = entryEnd;
  }
  return static_cast<uint32_t>(end);
}

bool FlatArchive::writeFile(const std::string& path, const void* buffer, uint32_t count, bool) {
  if (!m_writeFlag || !isLauncherProfile() || !m_stream) return false;
  if (count && !buffer) return false;
  std::string name = normaliseName(path);
  uint32_t end = dataEnd();
  if (m_alignment && end % m_alignment) {
    std::vector<uint8_t> padding(m_alignment - end % m_alignment, 0xDE);
    m_stream->seek(SOBegin, static_cast<int32_t>(end));
    m_stream->write(padding.data(), static_cast<uint32_t>(padding.size()));
    end += static_cast<uint32_t>(padding.size());
  }
  FlatEntryRecord record;
  record.offset = end;
  m_stream->seek(SOBegin, static_cast<int32_t>(end));
  if (m_compression == 0) {
    if (count && m_stream->write(buffer, count) != count) return false;
    record.storedSize = count;
    record.size = count;
  } else if (m_compression == 1) {
    const auto* data = static_cast<const uint8_t*>(buffer);
    uint32_t blockCount = (count + c_flatBlockSize - 1) / c_flatBlockSize;
    std::vector<uint8_t> output(size_t(blockCount) * c_maxCompressedBlock);
    std::vector<uint8_t> table(12 * size_t(blockCount));
    uint32_t total = 0;
    for (uint32_t i = 0; i < blockCount; ++i) {
      uint32_t size = count - i * c_flatBlockSize < c_flatBlockSize ? count - i * c_flatBlockSize : c_flatBlockSize;
      uint32_t compressed = 0;
      int result = lzoCompress(m_codecRow, data + size_t(i) * c_flatBlockSize, size, output.data() + total,
                               compressed);
      if (result != 0) {
        ORKA_LOG(DTError) << "Flat archive \"" << m_path << "\": compressing " << name << " failed (" << result
                          << ")";
        return false;
      }
      putLE32(&table[12 * i], compressed);
      putLE32(&table[12 * i + 4], size);
      putLE32(&table[12 * i + 8], total);
      total += compressed;
    }
    StreamUtil::writeInt32(m_stream, static_cast<int32_t>(blockCount));
    if (!table.empty()) m_stream->write(table.data(), static_cast<uint32_t>(table.size()));
    if (total) m_stream->write(output.data(), total);
    record.storedSize = 4 + 12 * blockCount + total;
    record.size = count;
  } else {
    ORKA_LOG(DTError) << "Unsupported compression: " << m_compression;
  }
  m_directory[name] = record;
  m_modified = true;
  writeDirectory();
  return true;
}

void FlatArchive::writeDirectory() {
  if (!m_stream || !m_writeFlag) return;
  uint32_t end = dataEnd();
  uint8_t header[c_flatHeaderSize] = {};
  putLE32(header, end);
  putLE32(header + 4, m_compression);
  m_stream->seek(SOBegin, 0);
  m_stream->write(header, c_flatHeaderSize);
  m_stream->seek(SOBegin, static_cast<int32_t>(end));
  StreamUtil::writeInt32(m_stream, static_cast<int32_t>(m_directory.size()));
  for (const auto& [name, record] : m_directory) {
    StreamUtil::writeString(m_stream, name);
    writeRecord(m_stream, record);
  }
  StreamUtil::writeInt32(m_stream, static_cast<int32_t>(m_freed.size()));
  for (const FlatEntryRecord& record : m_freed) writeRecord(m_stream, record);
  m_directoryOffset = end;
}

void FlatArchive::writeFileList() {
  std::string listPath = removeFileExtension(m_path) + ".lst";
  IStream* stream = m_baseSystem->open(listPath, FCCreateAlways, FAWrite, 0);
  ORKA_ASSERT(stream != 0, "");
  if (!stream) return;
  std::string text = "File List:\n=====================================\n";
  for (const auto& [name, record] : m_directory) {
    if (m_compression == 1)
      text += name + ", " + std::to_string(record.storedSize) + " / " + std::to_string(record.size) + " bytes \n";
    else
      text += name + ", " + std::to_string(record.size) + " bytes\n";
  }
  stream->write(text.data(), static_cast<uint32_t>(text.size()));
  stream->release();
}

uint32_t FlatArchive::listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) {
  items.clear();
  std::set<std::string> directories;
  for (const auto& [name, record] : m_directory) {
    if (!startsWithNoCase(name, path, path.size())) continue;
    FileInfo info;
    info.name = name.substr(path.size());
    info.size = m_compression == 1 ? record.size : record.storedSize;
    info.creationTime = info.lastAccessTime = info.lastWriteTime = record.fileTime;
    if (!recursive) {
      size_t slash = info.name.find('/');
      if (slash != std::string::npos) {
        info.name.resize(slash);
        info.isDirectory = true;
        if (!directories.insert(toLowerCopy(info.name)).second) continue;
      }
    }
    items.push_back(info);
  }
  return static_cast<uint32_t>(items.size());
}

bool FlatArchive::getFileInfo(const std::string& path, FileInfo& info) {
  const FlatEntryRecord* record = findEntry(path);
  if (!record) return false;
  info.name = path;
  info.isDirectory = false;
  info.size = m_compression == 1 ? record->size : record->storedSize;
  info.creationTime = record->fileTime;
  info.lastWriteTime = record->fileTime;
  info.lastAccessTime = 0;
  return true;
}

bool FlatArchive::getFullPath(std::string& path) {
  path = m_path;
  return true;
}

bool FlatArchive::setFileTime(const std::string& path, uint64_t time) {
  auto it = m_directory.find(normaliseName(path));
  if (it == m_directory.end()) return false;
  it->second.fileTime = time;
  return true;
}

void FlatArchive::setAlignment(uint32_t n) {
  if (n == 0 || n >= 0x80000000u) {
    m_alignment = n;
    return;
  }
  uint32_t power = 1;
  while (power <= n) power <<= 1;
  m_alignment = power;
}

int FlatArchive::setCompression(uint32_t mode) {
  m_compression = mode;
  return mode == 1 ? initLzo() : 0;
}

uint32_t FlatArchive::getStoredSize(const std::string& path) {
  const FlatEntryRecord* record = findEntry(path);
  return m_compression == 1 && record ? record->storedSize : 0;
}

IBase* FlatArchiveHandler::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IArchiveHandler || iid == IID_IFlatArchiveHandler ? this : nullptr;
}

IFileSystem* FlatArchiveHandler::openArchive(const std::string& path, IFileSystem* baseSystem, uint32_t mode,
                                             const std::string& mountDirectory) {
  ORKA_ASSERT(baseSystem != 0, "");
  if (!baseSystem) return nullptr;
  auto* archive = new FlatArchive(this, baseSystem);
  if (!archive->openFile(path, (mode & 1) != 0, mountDirectory)) {
    archive->release();
    return nullptr;
  }
  return archive;
}

}  // namespace orka::tes2::io
