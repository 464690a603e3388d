#include "engine/iofile/FileChangeManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "FsvcTestSupport.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using orka::tes2::test::StubFileManager;
using orka::tes2::test::WatchingFileSystem;

namespace {

double g_now = 0.0;
double testClock() { return g_now; }

class RecordingListener final : public IFileChangeListener {
 public:
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }  // lives on the test's stack
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }
  void fileChanged(const std::string& path, uint32_t value) override {
    calls.push_back(path + "#" + std::to_string(value));
    if (onCall) onCall(path);
  }
  uint32_t refCount = 1;
  std::vector<std::string> calls;
  std::function<void(const std::string&)> onCall;
};

class FileChangeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 0.0;
    setSystemTimeSource(testClock);
    m_files.fileSystem = m_watcher;
    g_fileManager = &m_files;
    m_manager = new FileChangeManager();
  }
  void TearDown() override {
    m_manager->release();
    m_watcher->release();
    g_fileManager = nullptr;
    setSystemTimeSource(nullptr);
  }
  void setTime(const std::string& path, uint64_t time) { m_files.infos[path].lastWriteTime = time; }
  void signal(const std::string& directory, double at) {
    g_now = at;
    m_manager->directoryChanged(directory, false, c_notifyLastWrite);
  }
  void updateAt(double at) {
    g_now = at;
    m_manager->update();
  }

  StubFileManager m_files;
  WatchingFileSystem* m_watcher = new WatchingFileSystem();
  FileChangeManager* m_manager = nullptr;
};

}  // namespace

TEST_F(FileChangeManagerTest, StartsDisabledWithDefaultDelayAndWatchesEachDirectoryOnce) {
  RecordingListener listener;
  EXPECT_FALSE(m_manager->isEnabled());
  EXPECT_FLOAT_EQ(m_manager->getDelayTime(), 0.1f);
  EXPECT_FALSE(m_manager->watch(&listener, "Shaders/a.fx", 1));
  m_manager->setEnabled(true);
  EXPECT_TRUE(m_watcher->watches.empty());  // the refused watch left nothing behind

  ASSERT_TRUE(m_manager->watch(&listener, "Shaders\\a.fx", 1));
  ASSERT_TRUE(m_manager->watch(&listener, "shaders/b.fx", 2));
  ASSERT_EQ(m_watcher->watches.size(), 1u);
  EXPECT_EQ(m_watcher->watches[0].directory, "Shaders");
  EXPECT_FALSE(m_watcher->watches[0].subtree);
  EXPECT_EQ(m_watcher->watches[0].filter, 0x10u);
  EXPECT_EQ(m_watcher->watches[0].listener,
            static_cast<IDirectoryChangeListener*>(m_manager->queryInterface(IID_IDirectoryChangeListener)));
  EXPECT_EQ(listener.refCount, 3u);

  m_watcher->refuse = true;
  EXPECT_FALSE(m_manager->watch(&listener, "Textures/t.dds", 3));
  EXPECT_EQ(listener.refCount, 3u);

  // Nothing to watch through when the file system has no watcher face.
  StubFileManager plain;
  g_fileManager = &plain;
  EXPECT_FALSE(m_manager->watch(&listener, "Other/x", 4));
  g_fileManager = &m_files;
  EXPECT_TRUE(m_manager->unwatch(&listener, "shaders/A.FX"));
  EXPECT_TRUE(m_manager->unwatch(&listener, "Shaders/b.fx"));
  EXPECT_EQ(listener.refCount, 1u);
}

TEST_F(FileChangeManagerTest, BurstOfSignalsGivesOneCallAfterTheDelay) {
  RecordingListener listener;
  m_manager->setEnabled(true);
  setTime("Shaders/a.fx", 100);
  ASSERT_TRUE(m_manager->watch(&listener, "Shaders/a.fx", 7));
  setTime("Shaders/a.fx", 200);

  signal("Shaders", 1.00);
  signal("shaders", 1.02);
  signal("SHADERS", 1.05);
  EXPECT_EQ(m_manager->pendingCount(), 1u);
  updateAt(1.10);
  updateAt(1.149);
  EXPECT_TRUE(listener.calls.empty());  // 1.05 + 0.1 is not yet past
  updateAt(1.151);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"Shaders/a.fx#7"}));
  signal("Shaders", 1.2);
  updateAt(1.4);  // the time did not change since the call
  EXPECT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(m_manager->pendingCount(), 0u);

  // A disabled manager keeps its queue but dispatches nothing.
  setTime("Shaders/a.fx", 300);
  signal("Shaders", 2.0);
  m_manager->setEnabled(false);
  updateAt(3.0);
  EXPECT_EQ(listener.calls.size(), 1u);
  m_manager->setEnabled(true);
  updateAt(3.0);
  EXPECT_EQ(listener.calls.size(), 2u);
  m_manager->unwatch(&listener, "Shaders/a.fx");
}

TEST_F(FileChangeManagerTest, DirectoriesDispatchOnePerUpdateOldestFirstAndQueueIsBounded) {
  RecordingListener listener;
  m_manager->setEnabled(true);
  ASSERT_TRUE(m_manager->watch(&listener, "A/x", 1));
  ASSERT_TRUE(m_manager->watch(&listener, "B/y", 2));
  ASSERT_TRUE(m_manager->watch(&listener, "z", 3));  // a file without a directory
  setTime("A/x", 5);
  setTime("B/y", 5);
  setTime("z", 5);
  signal("B", 0.0);
  signal("A", 0.0);
  signal("", 0.0);
  updateAt(1.0);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"B/y#2"}));
  updateAt(1.0);
  updateAt(1.0);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"B/y#2", "A/x#1", "z#3"}));

  for (int i = 0; i < 11; ++i) signal("D" + std::to_string(i), 2.0);
  EXPECT_EQ(m_manager->pendingCount(), 11u);
  signal("D11", 2.0);
  signal("D0", 2.5);  // a full queue ignores even a known directory
  EXPECT_EQ(m_manager->pendingCount(), 11u);
  EXPECT_TRUE(m_manager->unwatch(&listener, ""));
  EXPECT_TRUE(m_manager->unwatch(&listener, "A/x"));
  EXPECT_TRUE(m_manager->unwatch(&listener, "B/Y"));
}

TEST_F(FileChangeManagerTest, ListenerMayUnwatchItselfDuringTheCall) {
  RecordingListener first, second;
  m_manager->setEnabled(true);
  ASSERT_TRUE(m_manager->watch(&first, "Dir/a", 1));
  ASSERT_TRUE(m_manager->watch(&second, "Dir/b", 2));
  ASSERT_TRUE(m_manager->watch(&first, "Dir/c", 3));
  first.onCall = [&](const std::string& path) {
    if (path == "Dir/a") {
      EXPECT_TRUE(m_manager->unwatch(&first, "Dir/a"));
    }
  };
  setTime("Dir/a", 1);
  setTime("Dir/b", 1);
  setTime("Dir/c", 1);
  signal("Dir", 0.0);
  updateAt(1.0);
  EXPECT_EQ(first.calls, (std::vector<std::string>{"Dir/a#1", "Dir/c#3"}));
  EXPECT_EQ(second.calls, (std::vector<std::string>{"Dir/b#2"}));
  EXPECT_EQ(first.refCount, 2u);
  m_manager->unwatch(&first, "Dir/c");
  m_manager->unwatch(&second, "Dir/b");
}

TEST_F(FileChangeManagerTest, UnwatchRemovesEveryRegistrationOfTheListenerForTheFile) {
  RecordingListener listener, other;
  m_manager->setEnabled(true);
  ASSERT_TRUE(m_manager->watch(&listener, "Dir/a", 1));
  ASSERT_TRUE(m_manager->watch(&listener, "Dir/a", 2));
  ASSERT_TRUE(m_manager->watch(&other, "Dir/a", 3));
  EXPECT_TRUE(m_manager->unwatch(&listener, "DIR/A"));
  EXPECT_EQ(listener.refCount, 1u);
  EXPECT_FALSE(m_manager->unwatch(&listener, "Dir/a"));
  EXPECT_FALSE(m_manager->unwatch(&listener, "Nowhere/a"));
  setTime("Dir/a", 9);
  signal("Dir", 0.0);
  updateAt(1.0);
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_EQ(other.calls, (std::vector<std::string>{"Dir/a#3"}));
  m_manager->unwatch(&other, "Dir/a");
}

TEST_F(FileChangeManagerTest, ReleaseFreesHeldListeners) {
  RecordingListener listener;
  auto* manager = new FileChangeManager();
  manager->setEnabled(true);
  ASSERT_TRUE(manager->watch(&listener, "Dir/a", 1));
  m_watcher->refuse = true;
  // The file system keeps its own reference to the manager's listener face.
  EXPECT_EQ(manager->release(), 1u);
  m_watcher->unwatch(static_cast<IDirectoryChangeListener*>(manager));
  EXPECT_EQ(listener.refCount, 1u);
}
