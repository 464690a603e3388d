#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {

Hook<IFileManager*> g_fileManager{"g_fileManager"};
Hook<IFileChangeManager*> g_fileChangeManager{"g_fileChangeManager"};
Hook<IResourceManager*> g_resourceManager{"g_resourceManager"};
Hook<ICacheManager*> g_cacheManager{"g_cacheManager"};
Hook<IAsyncMultiStreamer*> g_asyncMultiStreamer{"g_asyncMultiStreamer"};
Hook<IInputDeviceManager*> g_inputDeviceManager{"g_inputDeviceManager"};
Hook<IControlMapManager*> g_controlMapManager{"g_controlMapManager"};
Hook<IBase*> g_networkableInfoManager{"g_networkableInfoManager"};

bool openedFromArchive = false;

}  // namespace orka::tes2::io
