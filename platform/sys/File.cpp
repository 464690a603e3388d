#include "platform/sys/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sys/Path.h"

namespace orka::platform {

struct FileDescriptor {
  explicit FileDescriptor(int value) : fd(value) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

namespace {

FindData toFindData(const std::string& name, const struct stat& info) {
  FindData data;
  data.name = name;
  data.attributes = S_ISDIR(info.st_mode) ? c_attributeDirectory : c_attributeNormal;
  if (!(info.st_mode & S_IWUSR)) data.attributes |= c_attributeReadOnly;
  if (!name.empty() && name[0] == '.') data.attributes |= c_attributeHidden;
  data.size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  // The disk keeps no creation time here: the last status change stands in.
  data.creationTime = toFileTime(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
  data.lastAccessTime = toFileTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
  data.lastWriteTime = toFileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  return data;
}

// The worker thread and its queue; lives until the process ends.
class Worker {
 public:
  static Worker& get() {
    static Worker worker;
    return worker;
  }
  void submit(const std::shared_ptr<AsyncFileOp>& op) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_queue.push_back(op);
      if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_condition.notify_all();
  }
  void hold(bool held) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_held = held;
    }
    m_condition.notify_all();
  }
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
      m_held = false;
    }
    m_condition.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<AsyncFileOp> op;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_stop || (!m_held && !m_queue.empty()); });
        if (m_queue.empty()) return;
        op = m_queue.front();
        m_queue.pop_front();
      }
      AsyncFileIo::perform(*op);
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_condition;
  std::deque<std::shared_ptr<AsyncFileOp>> m_queue;
  std::thread m_thread;
  bool m_held = false;
  bool m_stop = false;
};

}  // namespace

bool AsyncFileOp::isPending() const { return !const_cast<Event&>(m_done).isSet(); }

bool AsyncFileOp::getResult(bool waitForEnd, uint32_t& bytesTransferred) {
  if (waitForEnd)
    m_done.waitForever();
  else if (!m_done.isSet())
    return false;
  bytesTransferred = m_transferred;
  return m_status == 0;
}

void AsyncFileOp::cancel() {
  int expected = c_queued;
  if (m_state.compare_exchange_strong(expected, c_cancelled)) {
    m_status = ECANCELED;
    m_transferred = 0;
    m_done.set();
    return;
  }
  m_done.waitForever();
}

void AsyncFileIo::hold(bool held) { Worker::get().hold(held); }

void AsyncFileIo::submit(const std::shared_ptr<AsyncFileOp>& op) { Worker::get().submit(op); }

void AsyncFileIo::perform(AsyncFileOp& op) {
  int expected = AsyncFileOp::c_queued;
  if (!op.m_state.compare_exchange_strong(expected, AsyncFileOp::c_taken)) return;  // cancelled
  ssize_t done = op.m_readBuffer
                     ? ::pread(op.m_descriptor->fd, op.m_readBuffer, op.m_count, static_cast<off_t>(op.m_offset))
                     : ::pwrite(op.m_descriptor->fd, op.m_writeBuffer, op.m_count, static_cast<off_t>(op.m_offset));
  op.m_transferred = done > 0 ? static_cast<uint32_t>(done) : 0;
  op.m_status = done < 0 ? static_cast<uint32_t>(errno) : 0;
  op.m_done.set();
}

bool File::open(const std::string& path, int32_t creation, int32_t access) {
  close();
  int flags;
  switch (access) {
    case c_accessRead: flags = O_RDONLY; break;
    case c_accessReadWrite: flags = O_RDWR; break;
    case c_accessWrite: flags = O_WRONLY; break;
    default: return false;
  }
  switch (creation) {
    case c_createAlways: flags |= O_CREAT | O_TRUNC; break;
    case c_createNew: flags |= O_CREAT | O_EXCL; break;
    case c_openExisting: break;
    case c_openAlways: flags |= O_CREAT; break;
    default: return false;
  }
  // Truncating needs write access; a read-only create-always only creates.
  if ((flags & O_ACCMODE) == O_RDONLY) flags &= ~O_TRUNC;
  if (path.empty()) return false;
  std::string resolved = resolvePath(path);
  int fd = ::open(resolved.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  m_descriptor = std::make_shared<FileDescriptor>(fd);
  return true;
}

void File::close() { m_descriptor.reset(); }

bool File::read(void* buffer, uint32_t n, uint32_t& bytesRead) {
  bytesRead = 0;
  if (!m_descriptor) return false;
  while (bytesRead < n) {
    ssize_t got = ::read(m_descriptor->fd, static_cast<char*>(buffer) + bytesRead, n - bytesRead);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytesRead += static_cast<uint32_t>(got);
  }
  return true;
}

bool File::write(const void* buffer, uint32_t n, uint32_t& bytesWritten) {
  bytesWritten = 0;
  if (!m_descriptor) return false;
  while (bytesWritten < n) {
    ssize_t put = ::write(m_descriptor->fd, static_cast<const char*>(buffer) + bytesWritten, n - bytesWritten);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytesWritten += static_cast<uint32_t>(put);
  }
  return true;
}

bool File::seek(int64_t distance, int32_t origin, uint64_t& position) {
  if (!m_descriptor) return false;
  int whence = origin == c_fileBegin ? SEEK_SET : origin == c_fileEnd ? SEEK_END : SEEK_CUR;
  off_t at = ::lseek(m_descriptor->fd, static_cast<off_t>(distance), whence);
  if (at < 0) return false;
  position = static_cast<uint64_t>(at);
  return true;
}

bool File::getSize(uint64_t& size) {
  struct stat info;
  if (!m_descriptor || ::fstat(m_descriptor->fd, &info) != 0) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

std::shared_ptr<AsyncFileOp> File::startRead(void* buffer, uint64_t offset, uint32_t n) {
  if (!m_descriptor) return nullptr;
  auto op = std::make_shared<AsyncFileOp>();
  op->m_descriptor = m_descriptor;
  op->m_readBuffer = buffer;
  op->m_offset = offset;
  op->m_count = n;
  AsyncFileIo::submit(op);
  return op;
}

MappedFile::~MappedFile() { ::munmap(const_cast<uint8_t*>(m_data), m_size); }

std::shared_ptr<MappedFile> File::mapReadOnly() const {
  if (!m_descriptor) return nullptr;
  struct stat info;
  if (::fstat(m_descriptor->fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return nullptr;
  const auto size = static_cast<uint64_t>(info.st_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, m_descriptor->fd, 0);
  if (data == MAP_FAILED) return nullptr;
  return std::make_shared<MappedFile>(data, size);
}

std::shared_ptr<AsyncFileOp> File::startWrite(const void* buffer, uint64_t offset, uint32_t n) {
  if (!m_descriptor) return nullptr;
  auto op = std::make_shared<AsyncFileOp>();
  op->m_descriptor = m_descriptor;
  op->m_writeBuffer = buffer;
  op->m_offset = offset;
  op->m_count = n;
  AsyncFileIo::submit(op);
  return op;
}

bool createFolder(const std::string& path) {
  if (path.empty()) return false;
  std::string resolved = resolvePath(path);
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  return ::mkdir(resolved.c_str(), 0755) == 0;
}

namespace {
// Entries first, then the folder; a link is removed as itself.
bool removeTree(const std::string& folder) {
  bool removed = true;
  if (DIR* directory = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "/" + name;
      struct stat info;
      if (::lstat(path.c_str(), &info) != 0) {
        removed = false;
      } else if (S_ISDIR(info.st_mode)) {
        removed = removeTree(path) && removed;
      } else if (::unlink(path.c_str()) != 0) {
        removed = false;
      }
    }
    ::closedir(directory);
  } else {
    removed = false;
  }
  return ::rmdir(folder.c_str()) == 0 && removed;
}
}  // namespace

bool removeFolder(const std::string& path) {
  if (path.empty()) return false;
  std::string resolved = resolvePath(path);
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  struct stat info;
  if (::lstat(resolved.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return removeTree(resolved);
}

bool deleteFile(const std::string& path) {
  if (path.empty()) return false;
  struct stat info;
  std::string resolved = resolvePath(path);
  if (::lstat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(resolved.c_str()) == 0;
}

bool moveFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  std::string source = resolvePath(from);
  std::string target = resolvePath(to);
  struct stat info;
  if (::lstat(source.c_str(), &info) != 0) return false;
  // link() refuses an existing target atomically; folders (or file systems
  // without hard links) fall back to a check and a rename.
  if (!S_ISDIR(info.st_mode) && ::link(source.c_str(), target.c_str()) == 0) {
    ::unlink(source.c_str());
    return true;
  }
  if (errno == EEXIST || ::lstat(target.c_str(), &info) == 0) return false;
  return ::rename(source.c_str(), target.c_str()) == 0;
}

bool copyFile(const std::string& from, const std::string& to, bool failIfExists) {
  File source;
  if (!source.open(from, c_openExisting, c_accessRead)) return false;
  // Opening the target truncates it: a target that is the source itself (the
  // same path, a case variant or another link to it) would lose its bytes.
  struct stat sourceInfo, targetInfo;
  if (::stat(resolvePath(from).c_str(), &sourceInfo) == 0 &&
      ::stat(resolvePath(to).c_str(), &targetInfo) == 0 && sourceInfo.st_dev == targetInfo.st_dev &&
      sourceInfo.st_ino == targetInfo.st_ino)
    return false;
  File target;
  if (!target.open(to, failIfExists ? c_createNew : c_createAlways, c_accessWrite)) return false;
  char buffer[65536];
  for (;;) {
    uint32_t got = 0;
    if (!source.read(buffer, sizeof(buffer), got)) return false;
    if (got == 0) return true;
    uint32_t put = 0;
    if (!target.write(buffer, got, put) || put != got) return false;
  }
}

bool findFile(const std::string& path, FindData& data) {
  if (path.empty()) return false;
  std::string resolved = resolvePath(path);
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  struct stat info;
  if (::stat(resolved.c_str(), &info) != 0) return false;
  size_t slash = resolved.rfind('/');
  data = toFindData(slash == std::string::npos ? resolved : resolved.substr(slash + 1), info);
  return true;
}

bool FileFinder::open(const std::string& folder) {
  close();
  m_folder = folder.empty() ? std::string(".") : resolvePath(folder);
  if (m_folder.empty()) m_folder.push_back('.');
  if (m_folder.back() != '/') m_folder += '/';
  m_handle = ::opendir(m_folder.c_str());
  return m_handle != nullptr;
}

bool FileFinder::next(FindData& data) {
  if (!m_handle) return false;
  while (struct dirent* entry = ::readdir(static_cast<DIR*>(m_handle))) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (::stat((m_folder + name).c_str(), &info) != 0) continue;  // a dangling link
    data = toFindData(name, info);
    return true;
  }
  return false;
}

void FileFinder::close() {
  if (m_handle) ::closedir(static_cast<DIR*>(m_handle));
  m_handle = nullptr;
}

}  // namespace orka::platform
