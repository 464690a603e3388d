#pragma once
// The process-wide pointers through which the whole program reaches the io
// managers. The class registry fills them from the io module's singleton list
// (each holds the pointer seen through the interface the registry asked for);
// they stay null until then.
#include "engine/core/Hook.h"
#include "engine/core/IBase.h"

namespace orka::tes2::io {

class IFileManager;
class IFileChangeManager;
class IResourceManager;
class ICacheManager;
class IAsyncMultiStreamer;
class IInputDeviceManager;
class IControlMapManager;

extern Hook<IFileManager*> g_fileManager;
extern Hook<IFileChangeManager*> g_fileChangeManager;
extern Hook<IResourceManager*> g_resourceManager;
extern Hook<ICacheManager*> g_cacheManager;
extern Hook<IAsyncMultiStreamer*> g_asyncMultiStreamer;
extern Hook<IInputDeviceManager*> g_inputDeviceManager;
extern Hook<IControlMapManager*> g_controlMapManager;
// The networking subsystem's manager of networkable infos, reached through
// queryInterface with this id.
constexpr InterfaceId IID_INetworkableInfoManager = 0x8e29a2fd;
extern Hook<IBase*> g_networkableInfoManager;

// Whether the most recent FileManager::open obtained its stream from a mounted
// archive. Cleared at the start of every open; read it before the next open.
extern bool openedFromArchive;

}  // namespace orka::tes2::io
