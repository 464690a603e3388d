#pragma once
// Files of the platform layer: open and create with the engine's creation and
// access modes, synchronous reads and writes with a file pointer, and
// overlapped transfers at an absolute offset that run on a worker thread and
// complete through an event. Paths are resolved as Path.h says.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/Event.h"

namespace orka::platform {

// Creation modes (the values the engine uses).
constexpr int32_t c_createAlways = 0;
constexpr int32_t c_createNew = 1;
constexpr int32_t c_openExisting = 2;
constexpr int32_t c_openAlways = 3;
// Access modes.
constexpr int32_t c_accessRead = 0;
constexpr int32_t c_accessReadWrite = 1;
constexpr int32_t c_accessWrite = 2;
// Seek origins.
constexpr int32_t c_fileBegin = 0;
constexpr int32_t c_fileCurrent = 1;
constexpr int32_t c_fileEnd = 2;

// The status of a transfer still in flight.
constexpr uint32_t c_ioPending = 259;

struct FileDescriptor;

// One overlapped transfer. Its event is set when the transfer ends; the
// descriptor stays open while the transfer needs it.
class AsyncFileOp {
 public:
  bool isPending() const;
  // True when the transfer ended within the time.
  bool wait(uint32_t milliseconds) { return m_done.wait(milliseconds); }
  // Waits for the end when asked to; false when it failed or is still pending.
  bool getResult(bool waitForEnd, uint32_t& bytesTransferred);
  // Ends the transfer's use of its buffer: one not yet started never starts
  // (it fails with nothing transferred), one under way is waited for.
  void cancel();

 private:
  friend class File;
  friend class AsyncFileIo;
  std::shared_ptr<FileDescriptor> m_descriptor;
  void* m_readBuffer = nullptr;
  const void* m_writeBuffer = nullptr;
  uint64_t m_offset = 0;
  uint32_t m_count = 0;
  uint32_t m_status = c_ioPending;
  uint32_t m_transferred = 0;
  // Queued, taken by the worker, or cancelled before the worker took it.
  enum State : int { c_queued, c_taken, c_cancelled };
  std::atomic<int> m_state{c_queued};
  Event m_done{true, false};
};

// A file's bytes mapped read-only; unmapped when the last holder lets go.
class MappedFile {
 public:
  MappedFile(const void* data, uint64_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const uint8_t* data() const { return m_data; }
  uint64_t size() const { return m_size; }

 private:
  const uint8_t* m_data;
  uint64_t m_size;
};

class File {
 public:
  File() = default;
  ~File() { close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Creation 0 truncates or creates, 1 creates only a new file, 2 opens only an
  // existing one, 3 opens or creates; access 0 read, 1 read and write, 2 write.
  // Other values fail without touching the disk.
  bool open(const std::string& path, int32_t creation, int32_t access);
  void close();
  bool isOpen() const { return m_descriptor != nullptr; }

  bool read(void* buffer, uint32_t n, uint32_t& bytesRead);
  bool write(const void* buffer, uint32_t n, uint32_t& bytesWritten);
  bool seek(int64_t distance, int32_t origin, uint64_t& position);
  bool getSize(uint64_t& size);

  // Overlapped transfers (pread/pwrite on the worker); null when the file is
  // not open. The buffer must stay valid until the operation ends.
  std::shared_ptr<AsyncFileOp> startRead(void* buffer, uint64_t offset, uint32_t n);
  std::shared_ptr<AsyncFileOp> startWrite(const void* buffer, uint64_t offset, uint32_t n);
  // The file's current bytes mapped read-only; null when the file is not
  // open, empty or cannot be mapped. Only for files nobody shortens meanwhile.
  std::shared_ptr<MappedFile> mapReadOnly() const;

 private:
  std::shared_ptr<FileDescriptor> m_descriptor;
};

// The worker that carries out overlapped transfers, one at a time in order.
class AsyncFileIo {
 public:
  // While held, the worker starts no transfer; for tests that must see a
  // transfer pending.
  static void hold(bool held);
  static void submit(const std::shared_ptr<AsyncFileOp>& op);
  // Carries one transfer out and sets its event (on the worker).
  static void perform(AsyncFileOp& op);
};

// Folder and file operations; paths are resolved.
bool createFolder(const std::string& path);  // false when it exists or cannot be made
// Removes a folder with everything in it; links inside are removed, never
// followed. False when path is not a folder (a link to one is not) or when
// something could not be removed.
bool removeFolder(const std::string& path);
bool deleteFile(const std::string& path);
// Fails when the target exists.
bool moveFile(const std::string& from, const std::string& to);
bool copyFile(const std::string& from, const std::string& to, bool failIfExists);

// File attributes as the engine reads them.
constexpr uint32_t c_attributeReadOnly = 0x1;
constexpr uint32_t c_attributeHidden = 0x2;
constexpr uint32_t c_attributeDirectory = 0x10;
constexpr uint32_t c_attributeNormal = 0x80;

struct FindData {
  std::string name;  // bare name
  uint32_t attributes = 0;
  uint64_t size = 0;
  uint64_t creationTime = 0;  // 100-ns units since 1601
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
};

// What is at one path; false when nothing is.
bool findFile(const std::string& path, FindData& data);

// Lists the entries of a folder ("." and ".." left out) in the order of the
// disk; false when the folder cannot be read.
class FileFinder {
 public:
  bool open(const std::string& folder);
  bool next(FindData& data);
  void close();
  ~FileFinder() { close(); }

 private:
  void* m_handle = nullptr;
  std::string m_folder;
};

}  // namespace orka::platform
