// Stand-ins for the factories of the file classes that are not built yet; each
// is removed from here when its class arrives with its own factory.
#include "engine/iofile/FileSystemModule.h"

namespace orka::tes2::io {

IBase* createFileChangeManagerObject(InterfaceId, IBase*) { return nullptr; }
IBase* createZipArchiveHandlerObject(InterfaceId, IBase*) { return nullptr; }
IBase* createAsyncMultiStreamerObject(InterfaceId, IBase*) { return nullptr; }
IBase* createRemoteFileSystemObject(InterfaceId, IBase*) { return nullptr; }

}  // namespace orka::tes2::io
