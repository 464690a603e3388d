// The file services working with the disk file system, the file manager and
// the class registry: mounted ZIP archives, changes seen through inotify,
// buffered remote reads and remote watches.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FsvcTestSupport.h"
#include "RemoteTestServer.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/CacheManager.h"
#include "engine/iofile/FileChangeManager.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FileServer.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/iofile/RemoteFileSystem.h"
#include "engine/iofile/ResourceManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/iofile/ZipArchive.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using orka::tes2::test::answerVersion;
using orka::tes2::test::runCommand;
using orka::tes2::test::ScriptedServer;
using orka::tes2::test::TempDir;

namespace {

// The file classes, buffered streams among them, created by class id.
void registerFileModule() {
  static bool done = [] {
    g_classManager->registerModule(getFileSystemModule());
    return true;
  }();
  (void)done;
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

std::string readAll(IStream* stream) {
  std::string out;
  char buffer[4096];
  for (uint32_t n; (n = stream->read(buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  return out;
}

double g_now = 0.0;
double testClock() { return g_now; }

// Sets a file's content and moves its last-write time on by a few seconds, so
// that the change shows whatever the clock resolution of the disk.
void touch(const std::filesystem::path& path, const std::string& content) {
  auto before = std::filesystem::exists(path) ? std::filesystem::last_write_time(path)
                                               : std::filesystem::file_time_type::clock::now();
  std::ofstream(path, std::ios::binary) << content;
  std::filesystem::last_write_time(path, before + std::chrono::seconds(5));
}

}  // namespace

TEST(FileServicesOnDisk, MountedZipEntriesEqualUnzip) {
  TempDir dir;
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>("abcdefgh"[i % 8] + (i / 5000) % 3);
  dir.write("src/pak/readme.txt", "Read me.\n");
  dir.write("src/pak/Objects/tank.con", big);
  dir.write("src/pak/empty.txt", "");
  for (const char* level : {"-0", "-9"}) {
    SCOPED_TRACE(level);
    std::string zip = (dir.path() / (std::string("pak") + ".zip")).string();
    std::filesystem::remove(zip);
    int status = -1;
    runCommand("cd " + quote((dir.path() / "src").string()) + " && zip -q -r " + level + " " + quote(zip) + " pak",
               &status);
    ASSERT_EQ(status, 0);

    auto* manager = new FileManager();
    auto* disk = new Win32FileSystem();
    auto* handler = new ZipArchiveHandler();
    manager->setFileSystem(disk);
    manager->addArchiveHandler(handler);
    disk->release();
    handler->release();
    ASSERT_TRUE(manager->mountArchive(dir.str() + "/", "pak.zip"));

    std::istringstream listing(runCommand("unzip -Z1 " + quote(zip)));
    int files = 0;
    for (std::string entry; std::getline(listing, entry);) {
      if (entry.back() == '/') continue;
      ++files;
      IStream* stream = manager->open(entry, FCOpenExisting, FARead, 0);
      ASSERT_NE(stream, nullptr) << entry;
      EXPECT_TRUE(openedFromArchive);
      EXPECT_EQ(readAll(stream), runCommand("unzip -p " + quote(zip) + " " + quote(entry))) << entry;
      stream->release();
      EXPECT_TRUE(manager->exists(entry));
    }
    EXPECT_EQ(files, 3);
    std::vector<FileInfo> items;
    EXPECT_EQ(manager->listDirectory("pak/Objects", false, items), 1u);
    manager->release();
  }
}

TEST(FileServicesOnDisk, TouchedFileReachesListenerThroughInotify) {
  TempDir dir;
  auto shader = dir.path() / "Shaders" / "a.fx";
  dir.write("Shaders/a.fx", "v1");
  auto* manager = new FileManager();
  auto* disk = new Win32FileSystem();
  manager->setFileSystem(disk);
  disk->release();
  g_fileManager = manager;
  g_now = 0.0;
  setSystemTimeSource(testClock);

  struct Listener final : IFileChangeListener {
    uint32_t addRef() override { return ++refs; }
    uint32_t release() override { return --refs; }
    IBase* queryInterface(InterfaceId) override { return nullptr; }
    void fileChanged(const std::string& path, uint32_t value) override { calls.push_back(path + "#" + std::to_string(value)); }
    uint32_t refs = 1;
    std::vector<std::string> calls;
  } listener;
  auto* changes = new FileChangeManager();
  changes->setEnabled(true);
  const std::string path = dir.str() + "/Shaders/a.fx";
  ASSERT_TRUE(changes->watch(&listener, path, 42));

  touch(shader, "v2");
  // The kernel queues the event with the write; poll a bounded number of frames.
  for (int frame = 0; frame < 50 && listener.calls.empty(); ++frame) {
    manager->update();
    g_now += 0.2;
    changes->update();
    if (listener.calls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(listener.calls, (std::vector<std::string>{path + "#42"}));

  changes->unwatch(&listener, path);
  g_fileManager = nullptr;
  setSystemTimeSource(nullptr);
  manager->release();  // the disk file system lets go of the change manager's face
  changes->release();
  EXPECT_EQ(listener.refs, 1u);
}

TEST(FileServicesOnDisk, RemoteWatchSeesChangeOnTheServersDisk) {
  TempDir dir;
  dir.write("served/Textures/t.dds", "v1");
  auto* disk = new Win32FileSystem();
  FileServer server(disk, dir.str() + "/served");
  disk->release();
  ASSERT_TRUE(server.listen("127.0.0.1", 0));
  std::atomic<bool> stop{false};
  std::thread serving([&] {
    while (!stop) server.poll(10);
  });

  struct Listener final : IDirectoryChangeListener {
    uint32_t addRef() override { return ++refs; }
    uint32_t release() override { return --refs; }
    IBase* queryInterface(InterfaceId) override { return nullptr; }
    void directoryChanged(const std::string& d, bool, uint32_t) override { calls.push_back(d); }
    uint32_t refs = 1;
    std::vector<std::string> calls;
  } listener;
  auto* remote = new RemoteFileSystem();
  ASSERT_TRUE(remote->connect("127.0.0.1", server.port()));
  auto* watcher = static_cast<IDirectoryWatcher*>(remote->queryInterface(IID_IDirectoryWatcher));
  ASSERT_TRUE(watcher->watch(&listener, "Textures", false, c_notifyLastWrite));
  EXPECT_FALSE(watcher->watch(&listener, "../outside", false, c_notifyLastWrite));
  remote->update();
  EXPECT_TRUE(listener.calls.empty());

  touch(dir.path() / "served/Textures/t.dds", "v2");
  for (int i = 0; i < 50 && listener.calls.empty(); ++i) {
    remote->update();
    if (listener.calls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"Textures"}));
  watcher->unwatch(&listener);
  remote->release();
  stop = true;
  serving.join();
}

TEST(FileServicesOnDisk, BufferedRemoteReadAsksForWholeBufferOnce) {
  registerFileModule();
  std::string content(100000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
  size_t position = 0;
  std::vector<uint32_t> closed;
  ScriptedServer server([&](ScriptedServer& s, uint32_t code) {
    switch (code) {
      case 10000:
        return answerVersion(s, 4, 0);
      case 10005: {
        s.getString();
        s.get32(), s.get32(), s.get32();
        s.put(std::string("\x01", 1) + ScriptedServer::u32(77));
        return true;
      }
      case 10016: {
        uint32_t handle = s.get32(), n = s.get32();
        EXPECT_EQ(handle, 77u);
        s.readSizes.push_back(n);
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(n, content.size() - position));
        s.put(ScriptedServer::u32(count) + content.substr(position, count));
        position += count;
        return true;
      }
      case 10006:
        closed.push_back(s.get32());
        return true;
      default:
        return false;
    }
  });
  auto* remote = new RemoteFileSystem();
  ASSERT_TRUE(remote->connect("127.0.0.1", server.port));
  IStream* stream = remote->open("data/big.bin", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_NE(stream->queryInterface(IID_IBufferedStream), nullptr);
  std::string got;
  for (int i = 0; i < 100; ++i) {
    char small[10];
    ASSERT_EQ(stream->read(small, 10), 10u);
    got.append(small, 10);
  }
  EXPECT_EQ(got, content.substr(0, 1000));
  stream->release();
  remote->release();
  server.finish();
  EXPECT_EQ(server.readSizes, (std::vector<uint32_t>{65536}));
}


namespace {

// A resource as the renderer's textures will be: its data lives in a cache
// file, streamed back through a queue of the multi-streamer.
class CachedResource final : public IResource {
 public:
  explicit CachedResource(std::string name) : m_name(std::move(name)) {}
  uint32_t addRef() override { return ++refs; }
  uint32_t release() override { return --refs; }
  IBase* queryInterface(InterfaceId) override { return nullptr; }

  IAsyncRequest* beginLoad() override {
    IAsyncStream* stream = g_cacheManager->openCacheFile(m_name);
    if (!stream) return nullptr;
    // The header is read at once; the body goes through the queue.
    uint32_t size = 0;
    stream->read(&size, 4);
    m_data.assign(size, '\0');
    IStreamQueue* queue = g_asyncMultiStreamer->createQueue(stream);
    stream->release();
    queue->addRead(m_data.data(), 4, size);
    queue->start();
    return queue;
  }
  void endLoad(IAsyncRequest* request) override {
    auto* queue = static_cast<IStreamQueue*>(request->queryInterface(IID_IStreamQueue));
    g_asyncMultiStreamer->removeQueue(queue);
    m_loaded = queue->getRequestResult(0) == m_data.size();
  }
  bool unload() override {
    m_loaded = false;
    m_data.clear();
    return true;
  }
  std::string getName() override { return m_name; }
  uint32_t getMemorySize() override { return 100000; }
  bool canLoad() override { return g_cacheManager->cacheFileExists(m_name); }
  bool isUnloaded() override { return !m_loaded; }

  const std::string& data() const { return m_data; }
  uint32_t refs = 1;

 private:
  std::string m_name;
  std::string m_data;
  bool m_loaded = false;
};

}  // namespace

TEST(FileServicesOnDisk, ResourceStreamsItsCacheFileThroughAQueue) {
  TempDir dir;
  // Cache files live in "Cache/" below the working folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto* manager = new FileManager();
  auto* disk = new Win32FileSystem();
  manager->setFileSystem(disk);
  disk->release();
  auto* cache = new CacheManager();
  auto* streamer = new AsyncMultiStreamer();
  auto* resources = new ResourceManager();
  cache->setFileSystem(manager);
  g_fileManager = manager;
  g_cacheManager = cache;
  g_asyncMultiStreamer = streamer;

  // The resource writes its cache file once: a size header and the body.
  std::string body(100000, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 13);
  IStream* out = cache->createCacheFile("tex/wall");
  ASSERT_NE(out, nullptr);
  uint32_t size = static_cast<uint32_t>(body.size());
  out->write(&size, 4);
  out->write(body.data(), size);
  out->release();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Cache" / "tex" / "wall.cache"));

  CachedResource wall("tex/wall"), missing("tex/none");
  resources->addResource(&wall, 0);
  resources->addResource(&missing, 0);
  resources->touch(&wall, 1.0f);
  for (int frame = 0; frame < 200 && wall.isUnloaded(); ++frame) {
    streamer->update();
    resources->update(0.01f);
    if (wall.isUnloaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(wall.isUnloaded());
  EXPECT_EQ(wall.data(), body);
  EXPECT_TRUE(missing.isUnloaded());
  EXPECT_EQ(streamer->queueCount(), 0u);

  resources->removeResource(&wall);
  resources->removeResource(&missing);
  g_fileManager = nullptr;
  g_cacheManager = nullptr;
  g_asyncMultiStreamer = nullptr;
  resources->release();
  streamer->release();
  cache->release();
  manager->release();
  std::filesystem::current_path(previous);
}
