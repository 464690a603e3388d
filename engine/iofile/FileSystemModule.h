#pragma once
// The file module: makes the file classes creatable through the class
// registry. It has no singletons (the io module declares the file manager,
// the file change manager and the streamer), and its init and shutdown do
// nothing.
#include <vector>

#include "engine/core/ModuleBase.h"

namespace orka::tes2::io {

class FileSystemModule final : public ModuleBase {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  void getClassList(std::vector<ClassEntry>& list) override;
};

// The process's file module; lives until the process ends.
FileSystemModule* getFileSystemModule();

// Factories of the file classes that live beside the file module's own
// (file change manager, ZIP handler, streamer, remote file system).
IBase* createFileChangeManagerObject(InterfaceId iid, IBase* outer);
IBase* createZipArchiveHandlerObject(InterfaceId iid, IBase* outer);
IBase* createAsyncMultiStreamerObject(InterfaceId iid, IBase* outer);
IBase* createRemoteFileSystemObject(InterfaceId iid, IBase* outer);

}  // namespace orka::tes2::io
