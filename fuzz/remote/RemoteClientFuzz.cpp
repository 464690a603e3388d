// The remote file system client's reply handling: a loopback server thread
// answers each connection with the fuzzer's bytes (after the version reply)
// and then ends its side, so every request reads its reply from the input and
// a short input fails the call at once instead of waiting for the timeout.
//
// Input: four operation bytes, then the reply bytes.
#include <sys/socket.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/IDirectoryWatcher.h"
#include "engine/iofile/RemoteFileSystem.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/net/Socket.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using orka::platform::NetAddress;
using orka::platform::NetStatus;
using orka::platform::Socket;

namespace {

// Serves one connection per round: sends the round's reply, ends its side,
// and reads what the client sends until the client closes.
class ReplyServer {
 public:
  ReplyServer() {
    if (!m_listener.create(Socket::Kind::Tcp) || !m_listener.bind(NetAddress::loopback(0)) ||
        !m_listener.listen(4))
      std::abort();
    NetAddress address;
    m_listener.localAddress(address);
    port = address.port;
    std::thread([this] { serve(); }).detach();  // lives as long as the process
  }

  void begin(std::string reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = std::move(reply);
    m_state = Ready;
    m_changed.notify_all();
  }
  // Waits for the round to end (the client has closed or never came).
  void end() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state == Idle; });
  }

  uint16_t port = 0;

 private:
  enum State { Idle, Ready };
  void serve() {
    for (;;) {
      std::string reply;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state == Ready; });
        reply = m_reply;
      }
      Socket peer;
      if (m_listener.waitReadable(5000) == NetStatus::Ok && m_listener.accept(peer)) {
        peer.sendAll(reply.data(), reply.size(), 2000);
        ::shutdown(peer.descriptor(), SHUT_WR);
        char buffer[4096];
        for (int i = 0; i < 100000; ++i) {
          if (peer.waitReadable(5000) != NetStatus::Ok) break;
          size_t got = 0;
          if (peer.receive(buffer, sizeof buffer, got) != NetStatus::Ok || got == 0) break;
        }
        peer.close();
      }
      std::lock_guard<std::mutex> lock(m_mutex);
      m_state = Idle;
      m_changed.notify_all();
    }
  }

  Socket m_listener;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::string m_reply;
  State m_state = Idle;
};

class Listener final : public IDirectoryChangeListener {
 public:
  RemoteFileSystem* fileSystem = nullptr;
  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override {
    if (m_refCount == 0) __builtin_trap();  // released more often than referenced
    return --m_refCount;
  }
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IDirectoryChangeListener ? this : nullptr;
  }
  // Every second change ends the watch from inside the notification.
  void directoryChanged(const std::string&, bool, uint32_t) override {
    if (++m_calls % 2 == 0 && fileSystem) fileSystem->unwatch(this);
  }
  uint32_t references() const { return m_refCount; }

 private:
  uint32_t m_refCount = 1;
  int m_calls = 0;
};

void useStream(IStream* stream) {
  uint8_t buffer[512];
  for (int i = 0; i < 8; ++i) {
    uint32_t n = 1u << (i + 1);
    if (stream->read(buffer, n) > n) __builtin_trap();
  }
  stream->getSize();
  stream->tell();
  stream->bytesLeft();
  stream->seek(SOBegin, 3);
  stream->skip(5);
  stream->canRead();
  stream->canWrite();
  stream->write("data", 4);
  if (stream->read(buffer, sizeof buffer) > sizeof buffer) __builtin_trap();
}

void runOperation(RemoteFileSystem* fs, Listener& listener, uint8_t op) {
  uint8_t buffer[256];
  uint32_t got = 0;
  FileInfo info;
  std::vector<FileInfo> items;
  std::string path = "a.txt";
  switch (op % 14) {
    case 0: fs->exists(path); break;
    case 1:
      if (fs->readFile(path, buffer, sizeof buffer, got) && got > sizeof buffer) __builtin_trap();
      break;
    case 2: fs->listDirectory("dir", op & 0x10, items); break;
    case 3: fs->getFileInfo(path, info); break;
    case 4: fs->getFullPath(path); break;
    case 5:
    case 6:
    case 7:
      // Unbuffered, buffered and read-write streams.
      if (IStream* stream = fs->open(path, FCOpenExisting, op % 14 == 7 ? FAReadWrite : FARead,
                                     op % 14 == 5 ? c_openUnbuffered : 0)) {
        useStream(stream);
        stream->release();
      }
      break;
    case 8: fs->watch(&listener, "dir", op & 0x10, c_notifyLastWrite); break;
    case 9: fs->update(); break;
    case 10: fs->unwatch(&listener); break;
    case 11: fs->deleteFile(path); break;
    case 12: fs->moveFile(path, "b.txt"); fs->copyFile(path, "c.txt", op & 0x10); break;
    case 13: fs->writeFile(path, "abc", 3, op & 0x10); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static ReplyServer* server = new ReplyServer();
  if (size > 65536) return 0;
  orka::fuzz::ByteReader in(data, size);
  uint8_t ops[4];
  for (uint8_t& op : ops) op = in.byte();
  // The version reply (4.0) comes first; the rest answers the operations.
  std::string reply("\x04\0\0\0\0\0\0\0", 8);
  reply += in.rest();
  server->begin(std::move(reply));

  Listener listener;
  auto* fs = new RemoteFileSystem();
  listener.fileSystem = fs;
  fs->setReplyTimeout(2000);
  // FUZZ_DUMP=1 shows which operations a replayed input's replies carried.
  static const bool dump = std::getenv("FUZZ_DUMP") != nullptr;
  if (fs->connect("127.0.0.1", server->port)) {
    // The input's operations, then a watch and its changes.
    for (uint8_t op : {ops[0], ops[1], ops[2], ops[3], uint8_t(8), uint8_t(9)}) {
      runOperation(fs, listener, op);
      if (dump) std::fprintf(stderr, "| operation %d: %s\n", op % 14, fs->isConnected() ? "connected" : "closed");
    }
  }
  fs->release();
  server->end();
  if (listener.references() != 1) __builtin_trap();  // every watch gave its reference back
  return 0;
}
