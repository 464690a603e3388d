#include "engine/iofile/FileServiceClasses.h"

#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/CacheManager.h"
#include "engine/iofile/FileChangeManager.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/iofile/RemoteFileSystem.h"
#include "engine/iofile/ResourceManager.h"
#include "engine/iofile/ZipArchive.h"

namespace orka::tes2::io {

// The factories that the file module's class list names.
IBase* createFileChangeManagerObject(InterfaceId iid, IBase* outer) {
  return createObject<FileChangeManager>(iid, outer);
}
IBase* createZipArchiveHandlerObject(InterfaceId iid, IBase* outer) {
  return createObject<ZipArchiveHandler>(iid, outer);
}
IBase* createAsyncMultiStreamerObject(InterfaceId iid, IBase* outer) {
  return createObject<AsyncMultiStreamer>(iid, outer);
}
IBase* createRemoteFileSystemObject(InterfaceId iid, IBase* outer) {
  return createObject<RemoteFileSystem>(iid, outer);
}

ClassEntry fileChangeManagerClassEntry() {
  return {CLSID_FileChangeManager, c_fileChangeManagerClassName, &createObject<FileChangeManager>};
}
ClassEntry zipArchiveHandlerClassEntry() {
  return {CLSID_ZipArchiveHandler, c_zipArchiveHandlerClassName, &createObject<ZipArchiveHandler>};
}
ClassEntry asyncMultiStreamerClassEntry() {
  return {CLSID_AsyncMultiStreamer, c_asyncMultiStreamerClassName, &createObject<AsyncMultiStreamer>};
}
ClassEntry remoteFileSystemClassEntry() {
  return {CLSID_RemoteFileSystem, c_remoteFileSystemClassName, &createObject<RemoteFileSystem>};
}
ClassEntry nullResourceManagerClassEntry() {
  return {CLSID_NullResourceManager, c_nullResourceManagerClassName, &createObject<NullResourceManager>};
}
ClassEntry nullCacheManagerClassEntry() {
  return {CLSID_NullCacheManager, c_nullCacheManagerClassName, &createObject<NullCacheManager>};
}
ClassEntry resourceManagerClassEntry() {
  return {CLSID_ResourceManager, c_resourceManagerClassName, &createObject<ResourceManager>};
}
ClassEntry cacheManagerClassEntry() {
  return {CLSID_CacheManager, c_cacheManagerClassName, &createObject<CacheManager>};
}

void ResourceManagerModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back(resourceManagerClassEntry());
  list.push_back(cacheManagerClassEntry());
}

IModule* createResourceManagerModule() { return new ResourceManagerModule(); }

}  // namespace orka::tes2::io
