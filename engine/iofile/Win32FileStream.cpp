#include "engine/iofile/Win32FileStream.h"

#include "engine/core/Debug.h"
#include "engine/core/LoadStat.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::tes2::io {

namespace {
constexpr uint32_t c_asyncThreshold = 500;
constexpr uint32_t c_endWaitMilliseconds = 100000;

// Ends a transfer's use of its buffer: a read is no longer wanted, a write must reach the disk.
void endTransfer(platform::AsyncFileOp& op, bool read) {
  uint32_t ignored = 0;
  if (read)
    op.cancel();
  else
    op.getResult(true, ignored);
}

}  // namespace

IBase* Win32AsyncRequest::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IAsyncRequest ? this : nullptr;
}

Win32AsyncRequest::~Win32AsyncRequest() {
  if (m_async && m_op) endTransfer(*m_op, m_read);
}

bool Win32AsyncRequest::isDone() { return !m_async || !m_op->isPending(); }

bool Win32AsyncRequest::wait(uint32_t milliseconds) { return m_async && m_op->wait(milliseconds); }

Win32FileStream::Win32FileStream(Win32FileSystem* owner) : m_owner(owner) { m_owner->addRef(); }

Win32FileStream::~Win32FileStream() {
  closeHandles();
  m_owner->release();
}

IBase* Win32FileStream::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IBasicStream:
    case IID_IStream:
      return static_cast<IStream*>(this);
    case IID_IAsyncStream:
      return static_cast<IAsyncStream*>(this);
    case IID_IMappedStream:
      // A stream that can write could shorten the file under the mapping.
      return m_access == FARead ? static_cast<IMappedStream*>(this) : nullptr;
    default:
      return nullptr;
  }
}

void Win32FileStream::closeHandles() {
  ORKA_ASSERT(m_asyncLoadingInProgress == false, "Cannot close before calling endRead: " << m_path);
  // The stream's owner may free the buffers of its transfers once it lets the stream go.
  for (Transfer& transfer : m_transfers)
    if (auto op = transfer.op.lock()) endTransfer(*op, transfer.read);
  m_transfers.clear();
  m_asyncLoadingInProgress = false;
  m_mapping.reset();
  m_file.close();
  m_asyncFile.close();
}

bool Win32FileStream::openFile(const std::string& resolvedPath, int32_t creation, int32_t access, uint32_t flags) {
  closeHandles();
  g_loadStat->countFileOpen();
  g_loadStat->fileOpened(resolvedPath);
  m_path = resolvedPath;
  m_access = access;
  m_flags = flags;
  if (creation < FCCreateAlways || creation > FCOpenAlways) return false;
  if (access < FARead || access > FAWrite) return false;
  if (creation == FCCreateAlways || creation == FCCreateNew) Win32FileSystem::createFolderChain(resolvedPath);
  if (!m_file.open(resolvedPath, creation, access)) return false;
  if ((flags & c_openAsync) && access != FAWrite) {
    if (!m_asyncFile.open(resolvedPath, FCOpenExisting, access)) {
      m_file.close();
      return false;
    }
  }
  return true;
}

const uint8_t* Win32FileStream::mapContents(uint64_t& size) {
  size = 0;
  if (m_access != FARead) return nullptr;
  if (!m_mapping) m_mapping = m_file.mapReadOnly();
  if (!m_mapping) return nullptr;
  size = m_mapping->size();
  return m_mapping->data();
}

uint32_t Win32FileStream::read(void* buffer, uint32_t n) {
  if (n == 0 || m_access == FAWrite) return 0;
  ORKA_ASSERT(buffer != 0, "Can't read to a NULL buffer");
  if (!buffer) return 0;
  uint32_t got = 0;
  if (!m_file.read(buffer, n, got)) return 0;
  g_loadStat->addBytesRead(got);
  return got;
}

uint32_t Win32FileStream::write(const void* buffer, uint32_t n) {
  if (n == 0 || m_access == FARead) return 0;
  ORKA_ASSERT(buffer != 0, "Can't write to a NULL buffer");
  if (!buffer) return 0;
  uint32_t put = 0;
  if (!m_file.write(buffer, n, put)) return 0;
  return put;
}

IBasicStream* Win32FileStream::clone() {
  auto* copy = new Win32FileStream(m_owner);
  if (!copy->openFile(m_path, FCOpenExisting, m_access, m_flags)) {
    copy->release();
    return nullptr;
  }
  return static_cast<IStream*>(copy);
}

bool Win32FileStream::seek(int32_t origin, int32_t offset) {
  int32_t whence = origin == SOBegin ? platform::c_fileBegin
                   : origin == SOEnd ? platform::c_fileEnd
                                     : platform::c_fileCurrent;
  uint64_t position;
  return m_file.seek(offset, whence, position);
}

uint32_t Win32FileStream::tell() {
  uint64_t position = 0;
  if (!m_file.seek(0, platform::c_fileCurrent, position)) return 0;
  return static_cast<uint32_t>(position);
}

uint32_t Win32FileStream::getSize() {
  uint64_t size = 0;
  if (!m_file.getSize(size)) return 0;
  return static_cast<uint32_t>(size);
}

IAsyncRequest* Win32FileStream::beginRead(void* buffer, uint32_t offset, uint32_t n) {
  if (n == 0 || m_access == FAWrite) return nullptr;
  ORKA_ASSERT(buffer != 0, "");
  if (!buffer) return nullptr;
  if ((m_flags & c_openAsync) && n > c_asyncThreshold && m_asyncFile.isOpen()) {
    auto op = m_asyncFile.startRead(buffer, offset, n);
    if (!op) return nullptr;
    m_asyncLoadingInProgress = true;
    g_loadStat->addBytesRead(n);
    track(op, true);
    return new Win32AsyncRequest(true, 0, std::move(op), true);
  }
  uint32_t position = tell();
  if (!seek(SOBegin, static_cast<int32_t>(offset))) return nullptr;
  uint32_t got = read(buffer, n);
  if (!seek(SOBegin, static_cast<int32_t>(position)) || got == 0) return nullptr;
  return new Win32AsyncRequest(false, got, nullptr);
}

IAsyncRequest* Win32FileStream::beginWrite(const void* buffer, uint32_t offset, uint32_t n) {
  if (n == 0 || m_access == FARead) return nullptr;
  ORKA_ASSERT(buffer != 0, "");
  if (!buffer) return nullptr;
  if (m_flags & c_openAsync) {
    // Writing needs a handle that can write: the overlapped one when there is one.
    platform::File& file = m_asyncFile.isOpen() ? m_asyncFile : m_file;
    auto op = file.startWrite(buffer, offset, n);
    if (!op) return nullptr;
    track(op, false);
    return new Win32AsyncRequest(true, 0, std::move(op), false);
  }
  uint32_t position = tell();
  if (!seek(SOBegin, static_cast<int32_t>(offset))) return nullptr;
  uint32_t put = write(buffer, n);
  if (!seek(SOBegin, static_cast<int32_t>(position)) || put == 0) return nullptr;
  return new Win32AsyncRequest(false, put, nullptr);
}

void Win32FileStream::track(const std::shared_ptr<platform::AsyncFileOp>& op, bool read) {
  std::erase_if(m_transfers, [](const Transfer& t) {
    auto held = t.op.lock();
    return !held || !held->isPending();
  });
  m_transfers.push_back({op, read});
}

uint32_t Win32FileStream::finish(IAsyncRequest* result) {
  auto* request = static_cast<Win32AsyncRequest*>(result);
  if (!request->isAsync()) return request->bytes();
  if (!request->isDone()) request->wait(c_endWaitMilliseconds);
  uint32_t bytes = 0;
  if (!request->op()->getResult(true, bytes)) return 0;
  return bytes;
}

uint32_t Win32FileStream::endRead(IAsyncRequest* result) {
  ORKA_ASSERT(result != 0, "");
  if (!result) return 0;
  auto* request = static_cast<Win32AsyncRequest*>(result);
  if (request->isAsync()) {
    if (!request->isDone()) request->wait(c_endWaitMilliseconds);
    m_asyncLoadingInProgress = false;
  }
  return finish(result);
}

uint32_t Win32FileStream::endWrite(IAsyncRequest* result) {
  ORKA_ASSERT(result != 0, "");
  if (!result) return 0;
  return finish(result);
}

}  // namespace orka::tes2::io
