#pragma once
// Class-table rows of the file services, for the modules that register them:
// the file module lists the file change manager, the ZIP handler, the
// multi-streamer and the remote file system; the io module lists the two null
// managers; the resource module (below) lists the two working managers.
#include "engine/core/ModuleBase.h"

namespace orka::tes2::io {

ClassEntry fileChangeManagerClassEntry();    // "orka.tes2.io.FileChangeManager.Standard"
ClassEntry zipArchiveHandlerClassEntry();    // "orka.tes2.io.ArchiveHandler.ZIP"
ClassEntry asyncMultiStreamerClassEntry();   // "orka.tes2.io.AsyncMultiStreamer.Standard"
ClassEntry remoteFileSystemClassEntry();     // "orka.tes2.io.FileSystem.Remote"
ClassEntry nullResourceManagerClassEntry();  // "orka.tes2.io.ResourceManager.Null"
ClassEntry nullCacheManagerClassEntry();     // "orka.tes2.io.CacheManager.Null"
ClassEntry resourceManagerClassEntry();      // "orka.tes2.io.ResourceManager.Standard"
ClassEntry cacheManagerClassEntry();         // "orka.tes2.io.CacheManager.Standard"

// The module of the working resource and cache managers: its class list holds
// exactly those two; no singletons; init and shutdown do nothing. They replace
// the null classes when the registry is told to use them for the singletons
// "ResourceManager" and "CacheManager".
class ResourceManagerModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;

 private:
  ~ResourceManagerModule() override = default;
};

// A new resource module with one reference owned by the caller.
IModule* createResourceManagerModule();

}  // namespace orka::tes2::io
