#include "engine/iofile/FileSystemModule.h"

#include <gtest/gtest.h>

#include "engine/io/BufferedStream.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/MemoryStream.h"

using namespace orka::tes2;
using namespace orka::tes2::io;

namespace {

TEST(FileSystemModuleTest, RegistersTheFileClassesInOrder) {
  std::vector<ClassEntry> list;
  getFileSystemModule()->getClassList(list);
  const char* names[] = {"orka.tes2.io.FileManager.Standard",   "orka.tes2.io.FileChangeManager.Standard",
                         "orka.tes2.io.FileSystem.Win32",       "orka.tes2.io.ArchiveHandler.ZIP",
                         "orka.tes2.io.ArchiveHandler.Flat",    "orka.tes2.io.Stream.Memory",
                         "orka.tes2.io.Stream.Buffered",        "orka.tes2.io.AsyncMultiStreamer.Standard",
                         "orka.tes2.io.FileSystem.Remote"};
  const ClassId ids[] = {0x9f94b3fc, 0x336976ff, 0xc08658fb, 0xffb1a6fa, 0x4fffcdfe,
                         0x80619afd, 0xffb8f1fa, 0xab8d45fc, 0x5dcaf0fe};
  ASSERT_EQ(list.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_STREQ(list[i].classIdString, names[i]);
    EXPECT_EQ(list[i].classId, ids[i]);
  }
  std::vector<SingletonEntry> singletons;
  getFileSystemModule()->getSingletonList(singletons);
  EXPECT_TRUE(singletons.empty());
  EXPECT_TRUE(getFileSystemModule()->init());
}

TEST(FileSystemModuleTest, ClassesAreCreatedThroughTheRegistry) {
  IClassManager* registry = createClassManager();
  registry->registerModule(getFileSystemModule());
  IBase* fileSystem = registry->createInstanceByName("orka.tes2.io.FileSystem.Win32", IID_IFileSystem, nullptr);
  ASSERT_NE(fileSystem, nullptr);
  EXPECT_NE(queryAs<IFileSystem>(fileSystem, IID_IFileSystem), nullptr);
  fileSystem->release();
  EXPECT_EQ(registry->createInstanceByName("orka.tes2.io.FileSystem.Win32", IID_IFileManager, nullptr), nullptr);
  IBase* outer = registry->createInstance(CLSID_MemoryStream, IID_IMemoryStream, nullptr);
  ASSERT_NE(outer, nullptr);
  for (ClassId id : {0x9f94b3fcu, 0xc08658fbu, 0x4fffcdfeu, 0x80619afdu, 0xffb8f1fau})
    EXPECT_EQ(registry->createInstance(id, IID_IBase, outer), nullptr) << std::hex << id;
  IBase* manager = registry->createInstance(0x9f94b3fc, IID_IFileManager, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(queryAs<IFileManager>(manager, IID_IFileSystem), nullptr);
  manager->release();

  // With the registry in place, buffered streams come from it.
  IClassManager* previous = g_classManager;
  g_classManager = registry;
  IStream* buffered = wrapInBufferedStream(static_cast<IMemoryStream*>(outer));
  ASSERT_NE(buffered, nullptr);
  EXPECT_NE(queryAs<IBufferedStream>(buffered, IID_IBufferedStream), nullptr);
  buffered->release();
  g_classManager = previous;
  outer->release();
  registry->release();
}

}  // namespace
