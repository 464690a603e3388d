#pragma once
// ZIP and PK3 archives, mounted read-only by the file manager. Opening reads
// only the end record and the central directory; opening an entry inflates
// the whole entry into a memory stream that outlives the archive. Stored (0)
// and deflated (8) entries; no CRC check, encryption, multi-disk or ZIP64.
// Every size and offset taken from the file is checked against the file
// before use; damaged entries are refused with a log message.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IArchiveHandler.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_ZipArchiveHandler = 0xffb1a6fa;
constexpr const char* c_zipArchiveHandlerClassName = "orka.tes2.io.ArchiveHandler.ZIP";

class ZipArchiveHandler final : public RefCounted<IArchiveHandler> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  // Opens the ZIP file through baseSystem; the mode is ignored (read only).
  IFileSystem* openArchive(const std::string& path, IFileSystem* baseSystem, uint32_t mode,
                           const std::string& mountDirectory) override;
  std::string getExtensions() override { return "ZIP PK3"; }
  bool reserved() override { return false; }

 private:
  ~ZipArchiveHandler() override = default;
};

// One entry of the central directory (the fields the reader uses).
struct ZipEntry {
  std::string name;  // '/' separators
  uint16_t method = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint32_t localHeaderOffset = 0;
};

class ZipArchive final : public RefCounted<IArchive> {
 public:
  ZipArchive(IArchiveHandler* handler, IFileSystem* baseSystem);

  IBase* queryInterface(InterfaceId iid) override;

  // Reads the central directory. A file without an end record is an empty
  // archive; a directory that yields no entry fails.
  bool openFile(const std::string& path);

  // Reading only: any create mode or write access gives null.
  IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override;
  bool exists(const std::string& path) override { return findEntry(path) != nullptr; }
  bool deleteFile(const std::string&) override { return false; }
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  // Whole entry into the buffer; false when it does not fit in maxBytes.
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override;
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) override;
  bool getFileInfo(const std::string& path, FileInfo& info) override;
  bool getFullPath(std::string&) override { return false; }
  void update() override {}
  IArchiveHandler* getArchiveHandler() override { return m_handler; }

  const std::vector<ZipEntry>& entries() const { return m_entries; }

 private:
  ~ZipArchive() override;
  bool findEndRecord(uint32_t fileSize, uint32_t& directoryOffset);
  const ZipEntry* findEntry(const std::string& path) const;
  bool readEntry(const ZipEntry& entry, uint8_t* buffer, uint32_t maxBytes, uint32_t& bytesRead);
  bool inflateEntry(const ZipEntry& entry, uint8_t* buffer);
  bool readExact(void* buffer, uint32_t n);

  IArchiveHandler* m_handler;
  IFileSystem* m_baseSystem;
  IStream* m_stream = nullptr;
  std::string m_path;
  uint32_t m_fileSize = 0;
  std::vector<ZipEntry> m_entries;
  std::unordered_map<std::string, size_t> m_index;  // lower-cased name -> first entry
};

}  // namespace orka::tes2::io
