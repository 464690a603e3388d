#pragma once
// One open file of the disk file system, with a synchronous handle and, when
// asked for with open flag bit 0, a second handle for overlapped transfers
// (IAsyncStream on a second face). Holds a reference to its file system.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IStream.h"
#include "platform/sys/File.h"

namespace orka::tes2::io {

class Win32FileSystem;

class Win32FileStream final : public RefCounted<IStream, IAsyncStream, IMappedStream> {
 public:
  explicit Win32FileStream(Win32FileSystem* owner);
  Win32FileStream(const Win32FileStream&) = delete;
  Win32FileStream& operator=(const Win32FileStream&) = delete;

  IBase* queryInterface(InterfaceId iid) override;

  // Opens the (already resolved) path; false when the modes are invalid or the
  // file cannot be opened.
  bool openFile(const std::string& resolvedPath, int32_t creation, int32_t access, uint32_t flags);

  uint32_t read(void* buffer, uint32_t n) override;
  uint32_t write(const void* buffer, uint32_t n) override;
  bool skip(uint32_t n) override { return seek(SOCurrent, static_cast<int32_t>(n)); }
  uint32_t bytesLeft() override { return getSize() - tell(); }
  IBasicStream* clone() override;
  bool canRead() override { return m_access == 0 || m_access == 1; }
  bool canWrite() override { return m_access == 1 || m_access == 2; }

  bool seek(int32_t origin, int32_t offset) override;
  uint32_t tell() override;
  uint32_t getSize() override;

  // Overlapped when flag bit 0 is set and the read is over 500 bytes; otherwise
  // done at once.
  IAsyncRequest* beginRead(void* buffer, uint32_t offset, uint32_t n) override;
  uint32_t endRead(IAsyncRequest* result) override;
  // Overlapped whenever flag bit 0 is set.
  IAsyncRequest* beginWrite(const void* buffer, uint32_t offset, uint32_t n) override;
  uint32_t endWrite(IAsyncRequest* result) override;

  // Answered through IID_IMappedStream by streams opened for reading only.
  const uint8_t* mapContents(uint64_t& size) override;

  const std::string& path() const { return m_path; }

 private:
  ~Win32FileStream() override;
  void closeHandles();
  uint32_t finish(IAsyncRequest* result);
  // Keeps a started transfer so that closing can end it first.
  void track(const std::shared_ptr<platform::AsyncFileOp>& op, bool read);

  struct Transfer {
    std::weak_ptr<platform::AsyncFileOp> op;
    bool read;
  };

  int32_t m_access = 0;
  platform::File m_file;
  platform::File m_asyncFile;
  bool m_asyncLoadingInProgress = false;
  std::string m_path;
  uint32_t m_flags = 0;
  std::vector<Transfer> m_transfers;
  std::shared_ptr<platform::MappedFile> m_mapping;
  Win32FileSystem* m_owner;
};

// One transfer of a file stream: completed at once (carrying its byte count) or
// in flight on the overlapped handle. Released while in flight, a read is
// cancelled (or waited for once under way) and a write waited for, so the
// caller's buffer is never touched after the last reference goes.
class Win32AsyncRequest final : public RefCounted<IAsyncRequest> {
 public:
  Win32AsyncRequest(bool async, uint32_t bytes, std::shared_ptr<platform::AsyncFileOp> op,
                    bool read = true)
      : m_async(async), m_read(read), m_bytes(bytes), m_op(std::move(op)) {}
  IBase* queryInterface(InterfaceId iid) override;
  bool isDone() override;
  // A completed-at-once request answers false.
  bool wait(uint32_t milliseconds) override;

  bool isAsync() const { return m_async; }
  uint32_t bytes() const { return m_bytes; }
  platform::AsyncFileOp* op() const { return m_op.get(); }

 private:
  ~Win32AsyncRequest() override;
  bool m_async;
  bool m_read;
  uint32_t m_bytes;
  std::shared_ptr<platform::AsyncFileOp> m_op;
};

}  // namespace orka::tes2::io
