// The file-service classes through the class registry: the file module's rows,
// the resource module, and the singletons switched to the working managers.
#include <gtest/gtest.h>

#include "engine/io/IoGlobals.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/CacheManager.h"
#include "engine/iofile/FileChangeManager.h"
#include "engine/iofile/FileServiceClasses.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/iofile/RemoteFileSystem.h"
#include "engine/iofile/ResourceManager.h"
#include "engine/iofile/ZipArchive.h"

using namespace orka::tes2;
using namespace orka::tes2::io;

namespace {

// Stands in for the io module: the null managers and the singletons of the
// file services, as the io module lists them.
class ServicesModule final : public IModule {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IModule ? this : nullptr; }
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back(nullResourceManagerClassEntry());
    list.push_back(nullCacheManagerClassEntry());
  }
  void getSingletonList(std::vector<SingletonEntry>& list) override {
    list.push_back({"FileChangeManager", singletonSlot(g_fileChangeManager), IID_IFileChangeManager, CLSID_FileChangeManager});
    list.push_back({"ResourceManager", singletonSlot(g_resourceManager), IID_IResourceManager, CLSID_NullResourceManager});
    list.push_back({"CacheManager", singletonSlot(g_cacheManager), IID_ICacheManager, CLSID_NullCacheManager});
    list.push_back({"AsyncMultiStreamer", singletonSlot(g_asyncMultiStreamer), IID_IAsyncMultiStreamer,
                    CLSID_AsyncMultiStreamer});
  }
  bool init() override { return true; }
  bool shutdown() override { return true; }
};

}  // namespace

TEST(FileServiceClasses, SingletonsTakeNullOrWorkingManagers) {
  for (bool working : {false, true}) {
    SCOPED_TRACE(working);
    ServicesModule services;
    IModule* resources = createResourceManagerModule();
    IClassManager* registry = createClassManager();
    registry->registerModule(getFileSystemModule());
    registry->registerModule(&services);
    registry->registerModule(resources);
    if (working) {
      EXPECT_TRUE(registry->setSingletonClass("ResourceManager", CLSID_ResourceManager));
      EXPECT_TRUE(registry->setSingletonClass("CacheManager", CLSID_CacheManager));
    }
    registry->createAllSingletons();
    EXPECT_NE(dynamic_cast<FileChangeManager*>(g_fileChangeManager.get()), nullptr);
    EXPECT_NE(dynamic_cast<AsyncMultiStreamer*>(g_asyncMultiStreamer.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ResourceManager*>(g_resourceManager.get()) != nullptr, working);
    EXPECT_EQ(dynamic_cast<NullResourceManager*>(g_resourceManager.get()) != nullptr, !working);
    EXPECT_EQ(dynamic_cast<CacheManager*>(g_cacheManager.get()) != nullptr, working);
    EXPECT_EQ(g_resourceManager->getMemoryLimit(), 50000u);
    registry->release();
    resources->release();
  }
}

TEST(FileServiceClasses, CreatedByIdAndNameWithTheirInterfaces) {
  IClassManager* registry = createClassManager();
  registry->registerModule(getFileSystemModule());
  IModule* resources = createResourceManagerModule();
  registry->registerModule(resources);

  IBase* zip = registry->createInstanceByName("orka.tes2.io.ArchiveHandler.ZIP", IID_IArchiveHandler, nullptr);
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(static_cast<IArchiveHandler*>(zip)->getExtensions(), "ZIP PK3");
  zip->release();

  IBase* remote = registry->createInstance(CLSID_RemoteFileSystem, IID_IRemoteFileSystem, nullptr);
  ASSERT_NE(remote, nullptr);
  EXPECT_NE(remote->queryInterface(IID_IDirectoryWatcher), nullptr);
  EXPECT_FALSE(static_cast<IRemoteFileSystem*>(remote)->isConnected());
  remote->release();

  IBase* changes = registry->createInstance(CLSID_FileChangeManager, IID_IDirectoryChangeListener, nullptr);
  EXPECT_NE(changes, nullptr);
  if (changes) {
    changes->release();
  }

  // Wrong interface or an outer object: null, nothing left behind.
  EXPECT_EQ(registry->createInstance(CLSID_AsyncMultiStreamer, IID_IFileSystem, nullptr), nullptr);
  ServicesModule outer;  // any object will do as the would-be outer
  EXPECT_EQ(registry->createInstance(CLSID_ResourceManager, IID_IResourceManager, &outer), nullptr);
  IBase* stats = registry->createInstance(CLSID_ResourceManager, IID_IResourceStatistics, nullptr);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(static_cast<IResourceStatistics*>(stats)->getResourceCount(), 0u);
  stats->release();
  registry->release();
  resources->release();
}
