#include "engine/iofile/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/iofile/CacheManager.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "FsvcTestSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using orka::tes2::test::FolderFileSystem;
using orka::tes2::test::TempDir;

namespace {

double g_now = 0.0;
double testClock() { return g_now; }
std::vector<std::string> g_calls;

class TestRequest final : public RefCounted<IAsyncRequest> {
 public:
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IAsyncRequest ? this : nullptr; }
  bool isDone() override { return *done; }
  bool wait(uint32_t) override { return *done; }
  bool* done;
};

// A resource of the tests: its load completes at once unless `asyncDone` is
// given, in which case the load is pending until that flag turns true.
class TestResource final : public IResource {
 public:
  TestResource(std::string name, uint32_t size) : m_name(std::move(name)), m_size(size) {}
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IBase ? this : nullptr; }

  IAsyncRequest* beginLoad() override {
    g_calls.push_back("begin " + m_name);
    if (refuseLoad) return nullptr;
    auto* request = new TestRequest();
    request->done = asyncDone ? asyncDone : &m_immediate;
    return request;
  }
  void endLoad(IAsyncRequest*) override {
    g_calls.push_back("end " + m_name);
    loaded = true;
    g_now += loadSeconds;
  }
  bool unload() override {
    g_calls.push_back("unload " + m_name);
    if (!loaded) return false;
    loaded = false;
    return true;
  }
  std::string getName() override { return m_name; }
  uint32_t getMemorySize() override { return m_size; }
  bool canLoad() override { return loadable; }
  bool isUnloaded() override { return !loaded; }

  uint32_t refCount = 1;
  bool loaded = false;
  bool loadable = true;
  bool refuseLoad = false;
  bool* asyncDone = nullptr;
  double loadSeconds = 0.0;

 private:
  std::string m_name;
  uint32_t m_size;
  bool m_immediate = true;
};

class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 0.0;
    g_calls.clear();
    setSystemTimeSource(testClock);
  }
  void TearDown() override {
    m_manager->release();
    setSystemTimeSource(nullptr);
  }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const auto& e : m_manager->entries()) names.push_back(e.name);
    return names;
  }
  ResourceManager* m_manager = new ResourceManager();
};

}  // namespace

TEST_F(ResourceManagerTest, MemoryLimitIsKeptInKilobytes) {
  EXPECT_EQ(m_manager->getMemoryLimit(), 50000u);
  EXPECT_EQ(m_manager->memoryLimitBytes(), 51200000u);
  m_manager->setMemoryLimit(100);
  EXPECT_EQ(m_manager->memoryLimitBytes(), 102400u);
  EXPECT_EQ(m_manager->getMemoryLimit(), 100u);

  auto* null = new NullResourceManager();
  EXPECT_EQ(null->getMemoryLimit(), 50000u);
  null->setMemoryLimit(7);
  EXPECT_EQ(null->getMemoryLimit(), 7u);
  EXPECT_FALSE(null->getLoadImmediately());
  EXPECT_EQ(null->queryInterface(IID_IResourceStatistics), nullptr);
  null->release();
}

TEST_F(ResourceManagerTest, LoadOrderRules) {
  using E = ResourceManager::Entry;
  struct Case {
    E a, b;
    bool before;
  } cases[] = {
      {{nullptr, "", 0, 5, 0}, {nullptr, "", 9, 0, 1}, true},   // kind 0 before kind 1
      {{nullptr, "", 9, 0, 1}, {nullptr, "", 0, 5, 0}, false},
      {{nullptr, "", 2, 3, 0}, {nullptr, "", 0, 1, 0}, true},   // the wanted one first
      {{nullptr, "", 0, 1, 0}, {nullptr, "", 2, 3, 0}, false},
      {{nullptr, "", 0, 1, 0}, {nullptr, "", 0, 2, 0}, true},   // both idle: older touch first
      {{nullptr, "", 0, 2, 0}, {nullptr, "", 0, 2, 0}, false},
      {{nullptr, "", 5, 1, 0}, {nullptr, "", 1, 2, 0}, true},   // both wanted: older touch first
      {{nullptr, "", 1, 2, 0}, {nullptr, "", 5, 2, 0}, true},   // same touch: smaller priority first
      {{nullptr, "", 5, 2, 0}, {nullptr, "", 1, 2, 0}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ResourceManager::comesBefore(cases[i].a, cases[i].b), cases[i].before) << "case " << i;

  TestResource idle("idle", 10), wanted("wanted", 10), geometry("geometry", 10);
  m_manager->addResource(&geometry, 1);
  m_manager->addResource(&idle, 0);
  m_manager->addResource(&wanted, 0);
  m_manager->touch(&wanted, 2.0f);
  TestResource stranger("stranger", 10);
  m_manager->touch(&stranger, 5.0f);  // not registered: ignored
  m_manager->printPriorityList();
  EXPECT_EQ(order(), (std::vector<std::string>{"wanted", "idle", "geometry"}));
}

TEST_F(ResourceManagerTest, UpdateLoadsInOrderWithinTheLimitAndCounts) {
  m_manager->setMemoryLimit(1);  // 1024 bytes
  TestResource a("a", 400), b("b", 400), c("c", 400), off("off", 10);
  off.loadable = false;
  m_manager->addResource(&a, 0);
  m_manager->addResource(&b, 0);
  m_manager->addResource(&off, 0);
  m_manager->addResource(&c, 0);
  m_manager->touch(&c, 1.0f);
  m_manager->update(1.0f);
  // c is wanted and loads first; a fits; b would pass the limit, and the
  // bounded release refuses to unload anything after it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin c", "end c", "begin a", "end a"}));
  EXPECT_EQ(m_manager->getLoadedCount(), 2u);
  EXPECT_EQ(m_manager->getLoadedMemory(), 800u);
  EXPECT_EQ(m_manager->updateCount(), 1u);
  for (const auto& e : m_manager->entries()) EXPECT_EQ(e.priority, 0.0f);

  auto* stats = static_cast<IResourceStatistics*>(m_manager->queryInterface(IID_IResourceStatistics));
  ASSERT_NE(stats, nullptr);
  m_manager->update(1.0f);
  EXPECT_EQ(stats->getResourceCount(), 4u);
  EXPECT_EQ(stats->getTotalMemory(), 1210u);

  // Lowering the limit unloads from the back of the order until enough is freed.
  g_calls.clear();
  m_manager->setMemoryLimit(0);
  m_manager->update(1.0f);
  EXPECT_EQ(m_manager->getLoadedCount(), 0u);
  EXPECT_FALSE(a.loaded || b.loaded || c.loaded);

  m_manager->removeResource(&b);
  m_manager->removeResource(&b);
  EXPECT_EQ(stats->getResourceCount(), 3u);
}

TEST_F(ResourceManagerTest, PendingRequestStopsUpdate) {
  bool done = false;
  TestResource slow("slow", 100), quick("quick", 100);
  slow.asyncDone = &done;
  m_manager->addResource(&slow, 0);
  m_manager->addResource(&quick, 0);
  m_manager->update(1.0f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin slow"}));  // the pending load ends the pass
  EXPECT_EQ(slow.refCount, 2u);
  EXPECT_EQ(m_manager->updateCount(), 1u);

  m_manager->touch(&quick, 3.0f);
  m_manager->update(1.0f);
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(m_manager->updateCount(), 1u);  // not advanced
  EXPECT_EQ(m_manager->entries()[m_manager->entries()[0].resource == &quick ? 0 : 1].priority, 3.0f);

  done = true;
  m_manager->update(1.0f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin slow", "end slow", "begin quick", "end quick"}));
  EXPECT_EQ(slow.refCount, 1u);
  EXPECT_EQ(m_manager->updateCount(), 2u);
}

TEST_F(ResourceManagerTest, BudgetRefusalAndLoadImmediately) {
  TestResource a("a", 1), b("b", 1), c("c", 1);
  a.loadSeconds = b.loadSeconds = c.loadSeconds = 0.3;
  m_manager->addResource(&a, 0);
  m_manager->addResource(&b, 0);
  m_manager->addResource(&c, 0);
  m_manager->update(0.5f);  // the budget is checked after each load
  EXPECT_TRUE(a.loaded && b.loaded);
  EXPECT_FALSE(c.loaded);

  TestResource refused("refused", 1), later("later", 1);
  refused.refuseLoad = true;
  m_manager->unloadAll();
  m_manager->removeResource(&a);
  m_manager->removeResource(&b);
  m_manager->removeResource(&c);
  m_manager->addResource(&refused, 0);
  m_manager->addResource(&later, 0);
  g_calls.clear();
  m_manager->update(10.0f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin refused"}));

  m_manager->removeResource(&refused);
  m_manager->setLoadImmediately(true);
  EXPECT_TRUE(m_manager->getLoadImmediately());
  TestResource now("now", 1);
  m_manager->addResource(&now, 0);
  EXPECT_TRUE(now.loaded);
  EXPECT_TRUE(later.loaded);
}

TEST(CacheManager, OpensCacheFilesThroughItsFileSystem) {
  TempDir dir;
  dir.write("Cache/tex/a.cache", "header+data");
  dir.write("Cache/b.cache", "b");
  dir.write("Cache/notes.txt", "n");
  dir.write("keep.txt", "k");
  auto* files = new FolderFileSystem(dir.str());
  auto* cache = new CacheManager();
  EXPECT_EQ(cache->createCacheFile("x"), nullptr);  // no file manager, none set
  cache->setFileSystem(files);

  EXPECT_EQ(cache->createCacheFile(""), nullptr);
  EXPECT_EQ(cache->openCacheFile(""), nullptr);
  IStream* written = cache->createCacheFile("tex/new");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(files->lastOpen, "Cache/tex/new.cache|0|2|0");
  written->release();

  IAsyncStream* read = cache->openCacheFile("tex/a");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(files->lastOpen, "Cache/tex/a.cache|2|0|1");
  char header[6];
  IAsyncRequest* request = read->beginRead(header, 0, 6);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(read->endRead(request), 6u);
  request->release();
  EXPECT_EQ(std::string(header, 6), "header");
  read->release();
  EXPECT_EQ(cache->openCacheFile("missing"), nullptr);

  EXPECT_TRUE(cache->cacheFileExists("b"));
  EXPECT_TRUE(cache->deleteCacheFile("b"));
  EXPECT_FALSE(cache->cacheFileExists("b"));
  cache->clearCache();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Cache/tex/a.cache"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Cache/notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Cache"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "keep.txt"));

  cache->release();
  EXPECT_EQ(files->release(), 0u);

  auto* null = new NullCacheManager();
  EXPECT_EQ(null->createCacheFile("a"), nullptr);
  EXPECT_EQ(null->openCacheFile("a"), nullptr);
  EXPECT_FALSE(null->cacheFileExists("a"));
  null->release();
}

TEST_F(ResourceManagerTest, BoundedReleaseStopsAtAnIdleLastEntry) {
  m_manager->setMemoryLimit(1);  // 1024 bytes
  TestResource big("big", 800), wanted("wanted", 400);
  m_manager->addResource(&big, 0);
  m_manager->update(1.0f);
  ASSERT_TRUE(big.loaded);
  m_manager->addResource(&wanted, 0);
  m_manager->touch(&wanted, 1.0f);
  g_calls.clear();
  m_manager->update(1.0f);
  // The wanted resource comes first, but the release for it begins at the
  // back, with an idle entry that does not come before it: nothing moves.
  EXPECT_EQ(order(), (std::vector<std::string>{"wanted", "big"}));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(wanted.loaded);
  EXPECT_TRUE(big.loaded);
}
