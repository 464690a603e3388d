#include "engine/input/IoModule.h"

#include <gtest/gtest.h>

#include "engine/core/ConsoleDictionary.h"
#include "engine/input/ControlMapManager.h"
#include "engine/input/InputDeviceManager.h"
#include "engine/input/SocketFactory.h"
#include "engine/io/IResourceManager.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {
namespace {

TEST(IoModule, ClassAndSingletonLists) {
  IModule* module = createIoModule();
  std::vector<ClassEntry> classes;
  module->getClassList(classes);
  std::vector<ClassId> ids;
  for (const ClassEntry& c : classes) ids.push_back(c.classId);
  EXPECT_EQ(ids, (std::vector<ClassId>{0xc4cd20fb, 0xb89556fc, 0x67e0cefe, 0x4a07c0fe, 0xc90479fb}));
  EXPECT_STREQ(classes[0].classIdString, "orka.tes2.io.ControlMap.Standard");
  EXPECT_STREQ(classes[4].classIdString, "orka.tes2.io.ControlMapManager.Standard");

  std::vector<SingletonEntry> singletons;
  module->getSingletonList(singletons);
  std::vector<std::string> names;
  for (const SingletonEntry& s : singletons) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"FileManager", "FileChangeManager", "ResourceManager",
                                             "CacheManager", "AsyncMultiStreamer",
                                             "InputDeviceManager", "ControlMapManager",
                                             "NetworkableInfoManager"}));
  EXPECT_EQ(singletons[5].defaultClassId, 0xb89556fcu);
  EXPECT_EQ(singletons[7].defaultClassId, 0xcccce9fbu);
  EXPECT_EQ(singletons[7].iid, 0x8e29a2fdu);
  module->release();
}

// The singletons land in the io globals: the null input device manager by
// default, the platform one when the start-up chooses it.
TEST(IoModule, InputDeviceManagerSingletonFollowsTheChosenClass) {
  for (bool chooseDx8 : {false, true}) {
    IClassManager* registry = createClassManager();
    for (IModule* module : {createIoModule(), createInputModule()}) {
      registry->registerModule(module);  // the registry keeps its own reference
      module->release();
    }
    if (chooseDx8) registry->setSingletonClass("InputDeviceManager", CLSID_InputDeviceManagerDX8);
    registry->createAllSingletons();
    ASSERT_NE(g_inputDeviceManager, nullptr);
    EXPECT_EQ(dynamic_cast<InputDeviceManager*>(g_inputDeviceManager.get()) != nullptr, chooseDx8);
    EXPECT_EQ(dynamic_cast<NullInputDeviceManager*>(g_inputDeviceManager.get()) != nullptr, !chooseDx8);
    EXPECT_NE(dynamic_cast<ControlMapManager*>(g_controlMapManager.get()), nullptr);
    EXPECT_NE(g_resourceManager, nullptr);
    EXPECT_NE(g_cacheManager, nullptr);
    EXPECT_EQ(g_networkableInfoManager, nullptr);  // its class belongs to networking
    registry->release();
    EXPECT_EQ(g_inputDeviceManager, nullptr);
    EXPECT_EQ(g_controlMapManager, nullptr);
  }
}

TEST(IoModule, Shutdown) {
  // The socket factory itself is made and tested with the net library.
  EXPECT_EQ(g_socketFactory, nullptr);

  IModule* module = createIoModule();
  EXPECT_TRUE(module->init());
  EXPECT_NE(consoleDictionary().findCommand("Console", "run"), nullptr);
  EXPECT_TRUE(module->shutdown());
  EXPECT_NE(consoleDictionary().findCommand("console", "run"), nullptr);
  module->release();
}

}  // namespace
}  // namespace orka::tes2::io
