#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {

IFileManager* g_fileManager = nullptr;
IFileChangeManager* g_fileChangeManager = nullptr;
IResourceManager* g_resourceManager = nullptr;
ICacheManager* g_cacheManager = nullptr;
IAsyncMultiStreamer* g_asyncMultiStreamer = nullptr;
IInputDeviceManager* g_inputDeviceManager = nullptr;
IControlMapManager* g_controlMapManager = nullptr;
IBase* g_networkableInfoManager = nullptr;

bool openedFromArchive = false;

}  // namespace orka::tes2::io
