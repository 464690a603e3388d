#pragma once
// The process-wide pointers through which the whole program reaches the io
// managers. The class registry fills them from the io module's singleton list
// (each holds the pointer seen through the interface the registry asked for);
// they stay null until then.
#include "engine/core/IBase.h"

namespace orka::tes2::io {

class IFileManager;
class IFileChangeManager;
class IResourceManager;
class ICacheManager;
class IAsyncMultiStreamer;
class IInputDeviceManager;
class IControlMapManager;

extern IFileManager* g_fileManager;
extern IFileChangeManager* g_fileChangeManager;
extern IResourceManager* g_resourceManager;
extern ICacheManager* g_cacheManager;
extern IAsyncMultiStreamer* g_asyncMultiStreamer;
extern IInputDeviceManager* g_inputDeviceManager;
extern IControlMapManager* g_controlMapManager;
// The networking subsystem's manager of networkable infos, reached through
// queryInterface with this id.
constexpr InterfaceId IID_INetworkableInfoManager = 0x8e29a2fd;
extern IBase* g_networkableInfoManager;

// Whether the most recent FileManager::open obtained its stream from a mounted
// archive. Cleared at the start of every open; read it before the next open.
extern bool openedFromArchive;

}  // namespace orka::tes2::io
