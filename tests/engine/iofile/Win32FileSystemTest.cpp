#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "IoFileTestSupport.h"
#include "engine/core/BuildProfile.h"
#include "engine/core/LoadStat.h"
#include "engine/io/Crc32.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileStream.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/File.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using namespace orka::tes2::io::test;

namespace {

class Win32FileSystemTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_fileSystem = new Win32FileSystem();
  }
  void TearDown() override {
    m_fileSystem->release();
    TempFolderTest::TearDown();
  }
  Win32FileSystem* m_fileSystem = nullptr;
};

TEST_F(Win32FileSystemTest, ResolvesPrefixesAndDrivePaths) {
  m_fileSystem->setTempFolder("C:\\Tmp\\");
  m_fileSystem->setPersonalFolder("/home/p/");
  const std::pair<const char*, const char*> cases[] = {
      {"temp:\\cache\\a.bin", "C:\\Tmp\\cache\\a.bin"},
      {"TEMP:\\x", "C:\\Tmp\\x"},
      {"pers:/s.con", "/home/p/s.con"},
      {"user:\\x", "x"},
      {"C:/data/x.con", "C:\\data\\x.con"},
      {"data/x.con", "data\\x.con"},
      {"abcd:\\x", "abcd:\\x"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(m_fileSystem->resolvePath(in), out) << in;
}

TEST_F(Win32FileSystemTest, OpensBufferedForPlainReadsOnly) {
  writeDiskFile("a.txt", "hello");
  struct Case {
    uint32_t flags;
    bool buffered;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    IStream* stream = m_fileSystem->open(path("a.txt"), FCOpenExisting, FARead, c.flags);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(queryAs<IBufferedStream>(stream, IID_IBufferedStream) != nullptr, c.buffered) << c.flags;
    char buffer[5];
    EXPECT_EQ(stream->read(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    stream->release();
  }
  EXPECT_EQ(m_fileSystem->open(path("a.txt"), 4, FARead, 0), nullptr);
  EXPECT_EQ(m_fileSystem->open(path("a.txt"), FCOpenExisting, 3, 0), nullptr);
  EXPECT_EQ(m_fileSystem->open(path("none.txt"), FCOpenExisting, FARead, 0), nullptr);
}

TEST_F(Win32FileSystemTest, CreatingMakesTheFolderChainAndWritingNeedsOverwrite) {
  IStream* stream = m_fileSystem->open(path("x/y/z/new.bin"), FCCreateAlways, FAWrite, 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->write("abc", 3), 3u);
  EXPECT_EQ(stream->read(nullptr, 0), 0u);
  char c;
  EXPECT_EQ(stream->read(&c, 1), 0u);  // write-only
  EXPECT_FALSE(stream->canRead());
  stream->release();
  EXPECT_EQ(readDiskFile("x/y/z/new.bin"), "abc");
  EXPECT_EQ(m_fileSystem->open(path("x/y/z/new.bin"), FCCreateNew, FAWrite, 0), nullptr);

  EXPECT_TRUE(m_fileSystem->writeFile(path("w/a/b.txt"), "12", 2, false));
  EXPECT_FALSE(m_fileSystem->writeFile(path("w/a/b.txt"), "34", 2, false));
  EXPECT_TRUE(m_fileSystem->writeFile(path("w/a/b.txt"), "34", 2, true));
  EXPECT_FALSE(m_fileSystem->writeFile(path("w/a/c.txt"), "34", 0, true));
  EXPECT_EQ(readDiskFile("w/a/b.txt"), "34");

  char buffer[8];
  uint32_t got = 99;
  EXPECT_TRUE(m_fileSystem->readFile(path("w/a/b.txt"), buffer, 1, got));
  EXPECT_EQ(got, 1u);
  EXPECT_FALSE(m_fileSystem->readFile(path("w/none"), buffer, 8, got));
  EXPECT_EQ(got, 0u);
}

TEST_F(Win32FileSystemTest, ListsRecursivelyInCaseInsensitiveOrder) {
  writeDiskFile("l/a.txt", "a");
  writeDiskFile("l/B.txt", "bb");
  writeDiskFile("l/sub/c.txt", "ccc");
  writeDiskFile("l/.hidden", "h");
  std::vector<FileInfo> items;
  EXPECT_EQ(m_fileSystem->listDirectory(path("l"), true, items), 4u);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].name, "a.txt");
  EXPECT_EQ(items[1].name, "B.txt");
  EXPECT_EQ(items[2].name, "sub");
  EXPECT_TRUE(items[2].isDirectory);
  EXPECT_EQ(items[3].name, "sub\\c.txt");
  EXPECT_EQ(items[3].size, 3u);
  EXPECT_GT(items[3].lastWriteTime, 116444736000000000ull);  // after 1970
  EXPECT_EQ(m_fileSystem->listDirectory(path("l"), false, items), 7u);  // appended
  std::vector<FileInfo> none;
  EXPECT_EQ(m_fileSystem->listDirectory(path("missing"), true, none), 0u);

  FileInfo info;
  EXPECT_TRUE(m_fileSystem->getFileInfo(path("L/SUB/C.TXT"), info));
  EXPECT_EQ(info.name, "c.txt");
  EXPECT_EQ(info.size, 3u);
  EXPECT_FALSE(m_fileSystem->getFileInfo(path("l/none"), info));
  EXPECT_EQ(info.name, "");
}

TEST_F(Win32FileSystemTest, NamesResolveInAnyCaseAndNewFilesKeepTheirCase) {
  writeDiskFile("Data/Foo.CON", "foo");
  IStream* stream = m_fileSystem->open(path("data\\foo.con"), FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  char buffer[3];
  EXPECT_EQ(stream->read(buffer, 3), 3u);
  stream->release();
  EXPECT_TRUE(m_fileSystem->exists(path("DATA/FOO.con")));
  EXPECT_TRUE(m_fileSystem->writeFile(path("data/NewFile.Txt"), "n", 1, false));
  EXPECT_EQ(readDiskFile("Data/NewFile.Txt"), "n");
  writeDiskFile("Data/later.txt", "l");  // made after the folder was scanned
  EXPECT_TRUE(m_fileSystem->exists(path("data/LATER.txt")));
}

// Opening the target truncates it, so a target that is the source must be refused first.
TEST_F(Win32FileSystemTest, CopyOntoItselfFailsAndKeepsTheBytes) {
  writeDiskFile("Data/Keep.txt", "precious");
  for (const char* target : {"Data/Keep.txt", "data/KEEP.TXT", "Data\\keep.txt"}) {
    EXPECT_FALSE(m_fileSystem->copyFile(path("Data/Keep.txt"), path(target), false)) << target;
    EXPECT_FALSE(m_fileSystem->copyFile(path("Data/Keep.txt"), path(target), true)) << target;
    EXPECT_EQ(readDiskFile("Data/Keep.txt"), "precious") << target;
  }
  // A real copy over another file still overwrites it.
  writeDiskFile("Data/Other.txt", "old");
  EXPECT_TRUE(m_fileSystem->copyFile(path("Data/Keep.txt"), path("data/other.TXT"), false));
  EXPECT_EQ(readDiskFile("Data/Other.txt"), "precious");
}

TEST_F(Win32FileSystemTest, SmallAsyncReadCompletesAtOnceAndALargeOnePends) {
  std::string data = makeData(8192, 9);
  writeDiskFile("async.bin", data);
  IStream* stream = m_fileSystem->open(path("async.bin"), FCOpenExisting, FARead, c_openAsync);
  ASSERT_NE(stream, nullptr);
  auto* async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
  ASSERT_NE(async, nullptr);

  std::vector<char> small(400);
  IAsyncRequest* now = async->beginRead(small.data(), 100, 400);
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->isDone());
  EXPECT_FALSE(now->wait(0));
  EXPECT_EQ(async->endRead(now), 400u);
  EXPECT_EQ(std::string(small.data(), 400), data.substr(100, 400));
  now->release();
  EXPECT_EQ(stream->tell(), 0u);

  orka::platform::AsyncFileIo::hold(true);
  std::vector<char> large(4096);
  IAsyncRequest* pending = async->beginRead(large.data(), 1000, 4096);
  ASSERT_NE(pending, nullptr);
  EXPECT_FALSE(pending->isDone());
  EXPECT_FALSE(pending->wait(0));
  orka::platform::AsyncFileIo::hold(false);
  EXPECT_EQ(async->endRead(pending), 4096u);
  EXPECT_TRUE(pending->isDone());
  EXPECT_EQ(std::string(large.data(), 4096), data.substr(1000, 4096));
  pending->release();
  EXPECT_EQ(async->beginRead(large.data(), 0, 0), nullptr);
  stream->release();
}

// The owner of a stream may free its buffers as soon as it lets the stream (or
// the streamer queue that drives it) go: no transfer may write into them later.
TEST_F(Win32FileSystemTest, ReleasingAStreamInFlightLeavesItsBufferAlone) {
  const uint32_t size = 8u << 20;
  writeDiskFile("large.bin", makeData(size, 4));
  writeDiskFile("drain.bin", makeData(4096, 5));
  auto* streamer = new AsyncMultiStreamer();
  // held: the read is still queued when released; free: it may be under way.
  for (bool held : {true, false}) {
    for (bool throughQueue : {false, true}) {
      SCOPED_TRACE(std::string(held ? "held" : "free") + (throughQueue ? ", queue" : ", stream"));
      IStream* stream = m_fileSystem->open(path("large.bin"), FCOpenExisting, FARead, c_openAsync);
      ASSERT_NE(stream, nullptr);
      auto* async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
      auto buffer = std::make_unique<char[]>(size);
      orka::platform::AsyncFileIo::hold(held);
      IAsyncRequest* unended = nullptr;
      if (throughQueue) {
        IStreamQueue* queue = streamer->createQueue(async);
        ASSERT_EQ(queue->addRead(buffer.get(), 0, size), 0);
        ASSERT_TRUE(queue->start());
        queue->release();  // drops its request without ending it
      } else {
        unended = async->beginRead(buffer.get(), 0, size);  // released only after the stream
        ASSERT_NE(unended, nullptr);
      }
      stream->release();
      orka::platform::AsyncFileIo::hold(false);
      // The owner reuses the memory; then one more transfer runs through the
      // worker, which takes transfers in order, so anything left would have run.
      std::memset(buffer.get(), 0x5a, size);
      IStream* drain = m_fileSystem->open(path("drain.bin"), FCOpenExisting, FARead, c_openAsync);
      ASSERT_NE(drain, nullptr);
      auto* drainAsync = queryAs<IAsyncStream>(drain, IID_IAsyncStream);
      std::vector<char> small(4096);
      IAsyncRequest* request = drainAsync->beginRead(small.data(), 0, 4096);
      ASSERT_NE(request, nullptr);
      EXPECT_EQ(drainAsync->endRead(request), 4096u);
      request->release();
      drain->release();
      EXPECT_EQ(std::count(buffer.get(), buffer.get() + size, 0x5a), static_cast<std::ptrdiff_t>(size));
      buffer.reset();  // the sanitizers see any later write into freed memory
      if (unended) unended->release();
    }
  }
  EXPECT_EQ(streamer->queueCount(), 0u);
  streamer->release();
}

TEST_F(Win32FileSystemTest, AsyncWritesAndClones) {
  IStream* stream = m_fileSystem->open(path("w.bin"), FCCreateAlways, FAReadWrite, c_openAsync);
  ASSERT_NE(stream, nullptr);
  auto* async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
  std::string data = makeData(2000, 3);
  IAsyncRequest* request = async->beginWrite(data.data(), 0, 2000);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(async->endWrite(request), 2000u);
  request->release();
  EXPECT_EQ(stream->getSize(), 2000u);
  ASSERT_TRUE(stream->seek(SOBegin, 1500));
  IBasicStream* copy = stream->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(queryAs<IStream>(copy, IID_IStream)->tell(), 0u);
  EXPECT_EQ(copy->bytesLeft(), 2000u);
  copy->release();
  EXPECT_EQ(stream->tell(), 1500u);
  stream->release();
  EXPECT_EQ(readDiskFile("w.bin"), data);
}

struct Listener final : IDirectoryChangeListener {
  uint32_t addRef() override { return ++refs; }
  uint32_t release() override { return --refs; }
  IBase* queryInterface(InterfaceId) override { return this; }
  void directoryChanged(const std::string& directory, bool subtree, uint32_t filter) override {
    calls.push_back(directory);
    lastSubtree = subtree;
    lastFilter = filter;
  }
  uint32_t refs = 1;
  std::vector<std::string> calls;
  bool lastSubtree = false;
  uint32_t lastFilter = 0;
};

TEST_F(Win32FileSystemTest, WatchedFolderReportsAWriteOnUpdate) {
  writeDiskFile("watched/a.txt", "1");
  Listener listener;
  auto* watcher = queryAs<IDirectoryWatcher>(static_cast<IFileSystem*>(m_fileSystem), IID_IDirectoryWatcher);
  ASSERT_NE(watcher, nullptr);
  EXPECT_FALSE(watcher->watch(&listener, path("missing"), false, 0x10));
  EXPECT_EQ(listener.refs, 1u);
  ASSERT_TRUE(watcher->watch(&listener, path("Watched"), false, 0x10 | 0x100));
  EXPECT_EQ(listener.refs, 2u);
  m_fileSystem->update();
  EXPECT_TRUE(listener.calls.empty());
  writeDiskFile("watched/a.txt", "2");  // the write has happened when this returns
  m_fileSystem->update();
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0], path("Watched"));
  EXPECT_EQ(listener.lastFilter, 0x10u);
  m_fileSystem->update();
  EXPECT_EQ(listener.calls.size(), 1u);
  watcher->unwatch(&listener);
  EXPECT_EQ(listener.refs, 1u);
}

TEST_F(Win32FileSystemTest, FileChecksumGoesThroughTheFileManager) {
  std::string data = makeData(20000, 11);
  writeDiskFile("c.bin", data);
  auto* manager = new FileManager();
  manager->setFileSystem(m_fileSystem);
  g_fileManager = manager;
  uint32_t expected = 0;
  Crc32::update(expected, data.data(), static_cast<int32_t>(data.size()));
  uint32_t crc = 7;
  EXPECT_TRUE(computeFileCrc(path("c.bin"), crc, 0, 0));
  EXPECT_EQ(crc, expected);
  uint32_t stretch = 0;
  Crc32::update(stretch, data.data() + 100, 1000);
  EXPECT_TRUE(computeFileCrc(path("c.bin"), crc, 100, 1000));
  EXPECT_EQ(crc, stretch);
  uint32_t tail = 0;
  Crc32::update(tail, data.data() + 65535 % 20000, 0);
  EXPECT_TRUE(computeFileCrc(path("c.bin"), crc, 19990, 65535));  // shorter than asked: to its end
  uint32_t end = 0;
  Crc32::update(end, data.data() + 19990, 10);
  EXPECT_EQ(crc, end);
  crc = 5;
  EXPECT_FALSE(computeFileCrc(path("none.bin"), crc, 0, 0));
  EXPECT_EQ(crc, 5u);

  // bzip2 stores the block's checksum big-endian after the block magic.
  std::string command = "bzip2 -k -f " + path("c.bin");
  if (std::system(command.c_str()) == 0) {
    std::string packed = readDiskFile("c.bin.bz2");
    ASSERT_GT(packed.size(), 14u);
    uint32_t blockCrc = uint32_t(uint8_t(packed[10])) << 24 | uint32_t(uint8_t(packed[11])) << 16 |
                        uint32_t(uint8_t(packed[12])) << 8 | uint32_t(uint8_t(packed[13]));
    EXPECT_TRUE(computeFileCrc(path("c.bin"), crc, 0, 0));
    EXPECT_EQ(crc, blockCrc);
  } else {
    ADD_FAILURE() << "bzip2 is not installed";
  }
  g_fileManager = nullptr;
  manager->release();
}

TEST_F(Win32FileSystemTest, OpensAndReadsFeedTheLoadStatistics) {
  writeDiskFile("s.bin", "12345");
  g_loadStat->reset();
  IStream* stream = m_fileSystem->open(path("s.bin"), FCOpenExisting, FARead, 2);
  ASSERT_NE(stream, nullptr);
  char buffer[5];
  stream->read(buffer, 5);
  stream->release();
  EXPECT_EQ(g_loadStat->fileOpens, 1);
  EXPECT_EQ(g_loadStat->bytesRead, 5u);
  g_loadStat->reset();
}

}  // namespace

namespace {

TEST_F(Win32FileSystemTest, LauncherBuildReportsNullBuffersAndGoesOn) {
  setBuildProfile(BuildProfile::Launcher);
  writeDiskFile("n.bin", "12345");
  IStream* stream = m_fileSystem->open(path("n.bin"), FCOpenExisting, FAReadWrite, c_openAsync);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->read(nullptr, 3), 0u);
  EXPECT_TRUE(logged("Can't read to a NULL buffer"));
  EXPECT_EQ(stream->write(nullptr, 3), 0u);
  EXPECT_TRUE(logged("Can't write to a NULL buffer"));
  auto* async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
  std::vector<char> buffer(1000);
  orka::platform::AsyncFileIo::hold(true);
  IAsyncRequest* request = async->beginRead(buffer.data(), 0, 1000);
  ASSERT_NE(request, nullptr);
  orka::platform::AsyncFileIo::hold(false);
  request->wait(orka::platform::Event::c_infinite);
  EXPECT_EQ(async->endRead(nullptr), 0u);
  stream->release();  // closing before endRead is reported, and the close goes on
  EXPECT_TRUE(logged("Cannot close before calling endRead: "));
  request->release();
}

}  // namespace
