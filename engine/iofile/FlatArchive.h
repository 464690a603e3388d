#pragma once
// Flat archives (".tsa"): a 156-byte header, the entries' data stored as is or
// in LZO-compressed 32 KB blocks, and a directory of length-prefixed names
// with 24-byte records followed by the records of removed entries. An opened
// archive is a file system that the file manager mounts. The game only reads
// archives; the launcher's build can also write them (with a ".lst" list of
// the entries beside the archive). Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IArchiveHandler.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_FlatArchiveHandler = 0x4fffcdfe;
constexpr InterfaceId IID_IFlatArchiveHandler = 0x990bedfc;
constexpr InterfaceId IID_IFlatArchive = 0xd0b8f8fb;

constexpr uint32_t c_flatHeaderSize = 156;
constexpr uint32_t c_flatBlockSize = 32768;
constexpr uint32_t c_flatDecodeBufferSize = 32772;

// One entry's record as the directory stores it (six 32-bit fields).
struct FlatEntryRecord {
  uint32_t storedSize = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
  uint64_t fileTime = 0;
  uint32_t unused = 0;
};

// One block of a compressed entry.
struct FlatBlock {
  uint32_t compressedSize;
  uint32_t size;
  uint32_t position;  // from the end of the block table
};

class FlatArchiveHandler;

// The operations a flat archive adds to those of every archive.
class IFlatArchive : public IArchive {
 public:
  virtual bool setFileTime(const std::string& path, uint64_t time) = 0;
  // The alignment becomes the smallest power of two above n; 0 switches it off.
  virtual void setAlignment(uint32_t n) = 0;
  // Mode 0 stores, 1 compresses entries written from now on; 1 initialises
  // the LZO library and returns its result (0 on success).
  virtual int setCompression(uint32_t mode) = 0;
  virtual uint32_t getStoredSize(const std::string& path) = 0;
  // Releases the archive file now, or when the last entry stream goes.
  virtual void closeFile() = 0;
};

class FlatArchive final : public RefCounted<IFlatArchive> {
 public:
  FlatArchive(FlatArchiveHandler* handler, IFileSystem* baseSystem);
  FlatArchive(const FlatArchive&) = delete;
  FlatArchive& operator=(const FlatArchive&) = delete;

  IBase* queryInterface(InterfaceId iid) override;

  // Opens the archive file (reading the directory) or, with the write flag in
  // the launcher's build, creates it. False when it cannot be opened. The game
  // keeps only the entries below the mount directory (derived from the path
  // when empty).
  bool openFile(const std::string& path, bool writeFlag, const std::string& mountDirectory = {});
  // Whether its directory could not be read whole (a file cut short or
  // overwritten): the entries kept are served, the rest are missing.
  bool damaged() const { return m_damaged; }
  const std::string& path() const { return m_path; }

  IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override;
  bool exists(const std::string& path) override;
  bool deleteFile(const std::string& path) override;
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override;
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override;
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) override;
  bool getFileInfo(const std::string& path, FileInfo& info) override;
  bool getFullPath(std::string& path) override;
  void update() override {}
  IArchiveHandler* getArchiveHandler() override;

  bool setFileTime(const std::string& path, uint64_t time) override;
  void setAlignment(uint32_t n) override;
  uint32_t getAlignment() const { return m_alignment; }
  int setCompression(uint32_t mode) override;
  uint32_t getCompression() const { return m_compression; }
  uint32_t getStoredSize(const std::string& path) override;
  void closeFile() override;

  const std::string& getMountPath() const { return m_mountPath; }
  const std::string& getPath() const { return m_path; }
  // The record of an entry, or null.
  const FlatEntryRecord* findEntry(const std::string& path) const;
  size_t entryCount() const { return m_directory.size(); }
  size_t freedCount() const { return m_freed.size(); }

  // Used by the entry streams.
  IStream* archiveStream();
  // The archive file's bytes in place, when its stream can map them (reading
  // only); null otherwise. Valid until the archive file is released.
  const uint8_t* mappedFile(uint64_t& size);
  void entryStreamOpened();
  void entryStreamClosed();
  int codecRow() const { return m_codecRow; }
  uint64_t fileSize() const { return m_fileSize; }

  // '/' separators, no "//", no leading '/', "/../" resolved.
  static std::string normaliseName(const std::string& path);
  // The mount path of an archive opened on its own: the mount directory of the
  // path below its first "Archives/" folder, with a trailing '/'.
  static std::string mountPathOf(const std::string& archivePath);
  // Reads and checks a compressed entry's block table; false (logged) when it
  // does not fit the entry.
  bool readBlockTable(const FlatEntryRecord& entry, std::vector<FlatBlock>& blocks);

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  ~FlatArchive() override;
  bool readDirectory();
  void releaseStream();
  // Whether a record's data lies inside the data area; logs when not.
  bool checkRecord(const std::string& name, const FlatEntryRecord& record);
  uint32_t dataEnd() const;
  void writeDirectory();
  void writeFileList();

  FlatArchiveHandler* m_handler;
  IFileSystem* m_baseSystem;
  IStream* m_stream = nullptr;
  std::string m_path;
  std::string m_mountPath;
  std::map<std::string, FlatEntryRecord, NoCaseLess> m_directory;
  std::vector<FlatEntryRecord> m_freed;
  uint32_t m_alignment = 0;
  bool m_modified = false;
  bool m_writeFlag = false;
  uint32_t m_compression = 0;
  uint32_t m_openStreams = 0;
  bool m_closePending = false;
  int m_codecRow = 32;
  uint64_t m_fileSize = 0;
  uint32_t m_directoryOffset = 0;
  bool m_damaged = false;
  bool m_mapTried = false;  // for the current archive stream
  const uint8_t* m_mapped = nullptr;
  uint64_t m_mappedSize = 0;
};

class FlatArchiveHandler final : public RefCounted<IArchiveHandler> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  // Mode bit 0 is the write flag (launcher's build only).
  IFileSystem* openArchive(const std::string& path, IFileSystem* baseSystem, uint32_t mode,
                           const std::string& mountDirectory) override;
  std::string getExtensions() override { return "TSA"; }
  bool reserved() override { return false; }

 private:
  ~FlatArchiveHandler() override = default;
};

}  // namespace orka::tes2::io
