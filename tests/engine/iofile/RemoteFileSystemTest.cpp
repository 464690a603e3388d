#include "engine/iofile/RemoteFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "FsvcTestSupport.h"
#include "engine/iofile/FileServer.h"
#include "engine/iofile/RemoteFileProtocol.h"
#include "engine/iofile/Win32FileSystem.h"
#include "RemoteTestServer.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using namespace orka::platform;
using orka::tes2::test::FolderFileSystem;
using orka::tes2::test::LogCollector;
using orka::tes2::test::TempDir;
using orka::tes2::test::ScriptedServer;
using orka::tes2::test::answerVersion;

namespace {

// Serves a folder in a thread until it goes.
class ServerThread {
 public:
  ServerThread(IFileSystem* fileSystem, const std::string& root) : server(fileSystem, root) {
    EXPECT_TRUE(server.listen("", 0));
    thread = std::thread([this] {
      while (!stop) server.poll(20);
    });
  }
  ~ServerThread() {
    stop = true;
    thread.join();
  }
  FileServer server;
  std::atomic<bool> stop{false};
  std::thread thread;
};

}  // namespace

TEST(RemoteFileSystem, HandshakeBytesAndVersionCheck) {
  for (uint32_t major : {4u, 5u}) {
    ScriptedServer server([&](ScriptedServer& s, uint32_t code) {
      return code == 10000 && answerVersion(s, major, 7);
    });
    LogCollector log;
    auto* remote = new RemoteFileSystem();
    bool connected = remote->connect("127.0.0.1", server.port);
    server.finish();
    EXPECT_EQ(server.raw, std::string("\x10\x27\0\0\x04\0\0\0\0\0\0\0", 12));
    if (major == 4) {
      EXPECT_TRUE(connected);  // the minor version is not compared
      EXPECT_TRUE(remote->isConnected());
      EXPECT_TRUE(log.messages().empty());
    } else {
      EXPECT_FALSE(connected);
      EXPECT_FALSE(remote->isConnected());
      ASSERT_EQ(log.messages().size(), 1u);
      EXPECT_EQ(log.messages()[0], "Invalid FileServer version detected! Client version is 4.0, server version is 5.7");
    }
    remote->release();
  }
  auto* remote = new RemoteFileSystem();
  EXPECT_FALSE(remote->isConnected());
  EXPECT_FALSE(remote->exists("a"));  // unconnected: fails without waiting
  remote->release();
}

TEST(RemoteFileSystem, ServerClosingOrFallingSilentFailsTheCall) {
  struct Case {
    const char* name;
    uint32_t code;  // the request that goes wrong
    int mode;       // 0 closes mid-reply, 1 never answers, 2 sends more than asked
  } cases[] = {{"closes mid-reply", 10011, 0}, {"falls silent", 10007, 1}, {"oversends", 10011, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server([&](ScriptedServer& s, uint32_t code) {
      if (code == 10000) return answerVersion(s, 4, 0);
      if (code == 10007) {
        s.getString();
        return true;  // no answer at all
      }
      s.getString();
      uint32_t max = s.get32();
      if (c.mode == 0) {
        s.put(std::string("\x01", 1) + ScriptedServer::u32(8) + "half");
        s.closeClient();
        return false;
      }
      s.put(std::string("\x01", 1) + ScriptedServer::u32(max + 4) + std::string(max + 4, 'x'));
      return true;
    });
    LogCollector log;
    auto* remote = new RemoteFileSystem();
    remote->setReplyTimeout(150);
    ASSERT_TRUE(remote->connect("127.0.0.1", server.port));
    char buffer[8] = {};
    uint32_t got = 99;
    if (c.code == 10011) {
      EXPECT_FALSE(remote->readFile("a.txt", buffer, sizeof buffer, got));
      EXPECT_EQ(got, 0u);
    } else {
      EXPECT_FALSE(remote->exists("a.txt"));
    }
    EXPECT_FALSE(log.messages().empty());
    EXPECT_FALSE(remote->isConnected());  // a broken connection is not used again
    EXPECT_FALSE(remote->exists("b.txt"));
    server.stop = true;
    remote->release();
  }
}

TEST(RemoteFileSystem, WatchesReportChangesToTheirListeners) {
  ScriptedServer server([&](ScriptedServer& s, uint32_t code) {
    switch (code) {
      case 10000:
        return answerVersion(s, 4, 0);
      case 10002:
        s.getString();
        s.get(s.raw.data(), 0);
        {
          uint8_t subtree;
          s.get(&subtree, 1);
        }
        s.get32();
        s.put(std::string("\x01", 1) + ScriptedServer::u32(5));
        return true;
      case 10004:
        s.put(ScriptedServer::u32(2) + ScriptedServer::u32(5) + ScriptedServer::u32(9));
        return true;
      case 10003:
        s.readSizes.push_back(s.get32());
        return true;
      default:
        return false;
    }
  });
  struct Listener final : IDirectoryChangeListener {
    uint32_t addRef() override { return ++refs; }
    uint32_t release() override { return --refs; }
    IBase* queryInterface(InterfaceId) override { return nullptr; }
    void directoryChanged(const std::string& d, bool subtree, uint32_t filter) override {
      calls.push_back(d + "|" + std::to_string(subtree) + "|" + std::to_string(filter));
    }
    uint32_t refs = 1;
    std::vector<std::string> calls;
  } listener;
  auto* remote = new RemoteFileSystem();
  ASSERT_TRUE(remote->connect("127.0.0.1", server.port));
  auto* watcher = static_cast<IDirectoryWatcher*>(remote->queryInterface(IID_IDirectoryWatcher));
  ASSERT_NE(watcher, nullptr);
  ASSERT_TRUE(watcher->watch(&listener, "Shaders", true, 0x10));
  EXPECT_EQ(listener.refs, 2u);
  remote->update();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"Shaders|1|16"}));  // id 9 is unknown
  watcher->unwatch(&listener);
  EXPECT_EQ(listener.refs, 1u);
  remote->release();
  server.finish();
  EXPECT_EQ(server.readSizes, (std::vector<uint32_t>{5}));
}

// The server passes the client's flag on to the disk, where a copy onto the
// source itself would truncate it.
TEST(RemoteFileSystem, CopyOntoItselfThroughTheServerKeepsTheFile) {
  TempDir dir;
  dir.write("root/Keep.txt", "precious");
  auto* disk = new Win32FileSystem();
  ServerThread serving(disk, dir.at("root"));
  disk->release();
  auto* remote = new RemoteFileSystem();
  ASSERT_TRUE(remote->connect("127.0.0.1", serving.server.port()));
  for (const char* target : {"Keep.txt", "keep.TXT"}) {
    EXPECT_FALSE(remote->copyFile("Keep.txt", target, false)) << target;
    EXPECT_EQ(orka::tes2::test::readWholeFile(dir.at("root/Keep.txt")), "precious") << target;
  }
  EXPECT_TRUE(remote->copyFile("Keep.txt", "copy.txt", false));
  EXPECT_EQ(orka::tes2::test::readWholeFile(dir.at("root/copy.txt")), "precious");
  remote->release();
}

TEST(RemoteFileSystem, WorksAgainstTheFileServer) {
  TempDir dir;
  dir.write("root/a.txt", "alpha");
  dir.write("root/sub/b.txt", "beta");
  dir.write("secret.txt", "outside the root");
  auto* files = new FolderFileSystem(dir.str());
  ServerThread serving(files, "root");
  files->release();

  auto* remote = new RemoteFileSystem();
  ASSERT_TRUE(remote->connect("127.0.0.1", serving.server.port()));
  EXPECT_TRUE(remote->exists("a.txt"));
  EXPECT_FALSE(remote->exists("none.txt"));

  char buffer[16];
  uint32_t got = 0;
  ASSERT_TRUE(remote->readFile("sub\\b.txt", buffer, sizeof buffer, got));
  EXPECT_EQ(std::string(buffer, got), "beta");
  ASSERT_TRUE(remote->readFile("a.txt", buffer, 3, got));  // never more than the buffer
  EXPECT_EQ(std::string(buffer, got), "alp");

  // Paths that leave the served folder are refused.
  LogCollector log;
  EXPECT_FALSE(remote->exists("../secret.txt"));
  EXPECT_FALSE(remote->readFile("/etc/passwd", buffer, sizeof buffer, got));
  EXPECT_FALSE(remote->writeFile("../evil.txt", "x", 1, true));
  EXPECT_TRUE(log.contains("refused the path \"../secret.txt\""));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "evil.txt"));

  ASSERT_TRUE(remote->writeFile("new/c.txt", "gamma", 5, false));
  EXPECT_FALSE(remote->writeFile("new/c.txt", "gamma", 5, false));
  EXPECT_EQ(orka::tes2::test::readWholeFile((dir.path() / "root/new/c.txt").string()), "gamma");
  EXPECT_TRUE(remote->copyFile("a.txt", "a2.txt", true));
  EXPECT_FALSE(remote->copyFile("a.txt", "a2.txt", true));
  EXPECT_TRUE(remote->moveFile("a2.txt", "a3.txt"));
  EXPECT_TRUE(remote->deleteFile("a3.txt"));
  EXPECT_FALSE(remote->exists("a3.txt"));

  std::vector<FileInfo> items(2);  // the list is appended to
  EXPECT_EQ(remote->listDirectory("", false, items), 2u + 3u);
  EXPECT_EQ(items[2].name, "a.txt");
  EXPECT_EQ(items[2].size, 5u);
  EXPECT_TRUE(items[3].isDirectory);

  FileInfo info;
  ASSERT_TRUE(remote->getFileInfo("sub/b.txt", info));
  EXPECT_EQ(info.name, "b.txt");
  EXPECT_EQ(info.size, 4u);
  EXPECT_NE(info.lastWriteTime, 0u);
  EXPECT_FALSE(remote->getFileInfo("none", info));

  // Flag bit 1 gives the remote stream itself.
  IStream* stream = remote->open("sub/b.txt", FCOpenExisting, FARead, c_openUnbuffered);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->queryInterface(IID_IBufferedStream), nullptr);
  EXPECT_EQ(stream->getSize(), 4u);
  EXPECT_TRUE(stream->seek(SOBegin, 1));
  EXPECT_EQ(stream->tell(), 1u);
  EXPECT_EQ(stream->bytesLeft(), 3u);
  EXPECT_TRUE(stream->canRead());
  EXPECT_EQ(stream->read(buffer, 10), 3u);
  EXPECT_EQ(std::string(buffer, 3), "eta");
  EXPECT_EQ(stream->clone(), nullptr);
  stream->release();
  EXPECT_EQ(remote->open("none", FCOpenExisting, FARead, 0), nullptr);

  std::string full = "a.txt";
  ASSERT_TRUE(remote->getFullPath(full));
  EXPECT_EQ(full, (dir.path() / "root/a.txt").string());
  remote->release();
}

TEST(RemoteFileSystem, ListeningClientIsReachedByTheServer) {
  // Find a free port, then let the client listen on it.
  uint16_t port = 0;
  {
    Socket probe;
    probe.create(Socket::Kind::Tcp);
    probe.bind(NetAddress::loopback(0));
    NetAddress address;
    probe.localAddress(address);
    port = address.port;
  }
  TempDir dir;
  dir.write("x.txt", "x");
  auto* files = new FolderFileSystem(dir.str());
  FileServer server(files, "");
  files->release();
  std::atomic<bool> stop{false};
  std::thread serving([&] {
    for (int i = 0; i < 200 && !server.connectTo("127.0.0.1", port); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!stop) server.poll(20);
  });
  auto* remote = new RemoteFileSystem();
  bool connected = remote->connect("", port);
  EXPECT_TRUE(connected);
  if (connected) {
    EXPECT_TRUE(remote->exists("x.txt"));
  }
  NetAddress local;
  EXPECT_TRUE(remote->localAddress(local));
  EXPECT_EQ(local.ip, 0x7f000001u);  // a listening end binds to loopback
  remote->release();
  stop = true;
  serving.join();
}
