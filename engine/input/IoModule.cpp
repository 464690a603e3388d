#include "engine/input/IoModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/input/ControlMap.h"
#include "engine/input/ControlMapManager.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/IAsyncMultiStreamer.h"
#include "engine/io/ICacheManager.h"
#include "engine/io/IFileChangeManager.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IResourceManager.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileServiceClasses.h"

namespace orka::tes2::io {

namespace {

constexpr ClassId CLSID_ResourceManagerNull = 0x67e0cefe;
constexpr ClassId CLSID_CacheManagerNull = 0x4a07c0fe;
constexpr ClassId CLSID_FileManagerStandard = 0x9f94b3fc;
constexpr ClassId CLSID_FileChangeManagerStandard = 0x336976ff;
constexpr ClassId CLSID_AsyncMultiStreamerStandard = 0xab8d45fc;
constexpr ClassId CLSID_NetworkableInfoManagerStandard = 0xcccce9fb;

}  // namespace

void IoModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_ControlMap, "orka.tes2.io.ControlMap.Standard", &createObject<ControlMap>});
  list.push_back({CLSID_InputDeviceManagerNull, "orka.tes2.io.InputDeviceManager.Null",
                  &createObject<NullInputDeviceManager>});
  list.push_back(nullResourceManagerClassEntry());
  list.push_back(nullCacheManagerClassEntry());
  list.push_back({CLSID_ControlMapManager, "orka.tes2.io.ControlMapManager.Standard",
                  &createObject<ControlMapManager>});
}

void IoModule::getSingletonList(std::vector<SingletonEntry>& list) {
  list.push_back({"FileManager", singletonSlot(g_fileManager), IID_IFileManager, CLSID_FileManagerStandard});
  list.push_back({"FileChangeManager", singletonSlot(g_fileChangeManager), IID_IFileChangeManager,
                  CLSID_FileChangeManagerStandard});
  list.push_back({"ResourceManager", singletonSlot(g_resourceManager), IID_IResourceManager,
                  CLSID_ResourceManagerNull});
  list.push_back({"CacheManager", singletonSlot(g_cacheManager), IID_ICacheManager, CLSID_CacheManagerNull});
  list.push_back({"AsyncMultiStreamer", singletonSlot(g_asyncMultiStreamer), IID_IAsyncMultiStreamer,
                  CLSID_AsyncMultiStreamerStandard});
  list.push_back({"InputDeviceManager", singletonSlot(g_inputDeviceManager), IID_IInputDeviceManager,
                  CLSID_InputDeviceManagerNull});
  list.push_back({"ControlMapManager", singletonSlot(g_controlMapManager), IID_IControlMapManager,
                  CLSID_ControlMapManager});
  list.push_back({"NetworkableInfoManager", g_networkableInfoManager.slot(), IID_INetworkableInfoManager,
                  CLSID_NetworkableInfoManagerStandard});
}

bool IoModule::init() {
  ConsoleDictionary& dictionary = consoleDictionary();
  dictionary.registerCommands(getModuleCommandList("io"));
  dictionary.addTypeName("std::string", "string");
  initSystemTime();
  defineIoConsoleConstants();
  return true;
}

bool IoModule::shutdown() {
  consoleDictionary().unregisterCommands(getModuleCommandList("io"));
  return true;
}

IModule* createIoModule() { return new IoModule(); }

void InputModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_InputDeviceManagerDX8, "orka.tes2.io.InputDeviceManager.DX8",
                  &createObject<InputDeviceManager>});
}

IModule* createInputModule() { return new InputModule(); }

Hook<SocketFactory*> g_socketFactory{"g_socketFactory"};

}  // namespace orka::tes2::io
