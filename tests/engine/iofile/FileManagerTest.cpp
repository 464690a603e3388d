#include <gtest/gtest.h>

#include "IoFileTestSupport.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/ArchiveMount.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/Path.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using namespace orka::tes2::io::test;

namespace {

class FileManagerTest : public FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    m_previousFolder = orka::platform::getCurrentFolder();
    ASSERT_TRUE(orka::platform::setCurrentFolder(m_root));
  }
  void TearDown() override {
    orka::platform::setCurrentFolder(m_previousFolder);
    FileManagerFolderTest::TearDown();
  }
  std::string readThrough(const std::string& name) {
    IStream* stream = m_manager->open(name, FCOpenExisting, FARead, 0);
    if (!stream) return "<none>";
    std::string data(stream->getSize(), '\0');
    if (!data.empty()) data.resize(stream->read(data.data(), static_cast<uint32_t>(data.size())));
    stream->release();
    return data;
  }

  std::string m_previousFolder;
};

TEST_F(FileManagerTest, PatchArchiveMountedFirstWinsAndTheFlagSaysWhereTheOpenCameFrom) {
  ASSERT_TRUE(writeFlatArchive("Archives/texture_001.tsa", {{"texture/a.dds", "patched"}}, true));
  ASSERT_TRUE(writeFlatArchive("Archives/texture.tsa", {{"texture/a.dds", "original"}, {"texture/sub/b.dds", "b"}},
                               false));
  writeDiskFile("loose.txt", "loose");
  writeDiskFile("texture/disk.dds", "disk");
  ASSERT_TRUE(m_manager->mountArchive("Archives", "texture_001.tsa"));
  ASSERT_TRUE(m_manager->mountArchive("Archives/", "texture.tsa"));
  ASSERT_NE(m_manager->getMount("texture"), nullptr);
  EXPECT_EQ(m_manager->getMount("texture")->size(), 2u);

  EXPECT_EQ(readThrough("texture/a.dds"), "patched");
  EXPECT_TRUE(openedFromArchive);
  EXPECT_EQ(readThrough("Texture\\sub\\b.dds"), "b");  // an ancestor mount, any case
  EXPECT_TRUE(openedFromArchive);
  EXPECT_EQ(readThrough("loose.txt"), "loose");
  EXPECT_FALSE(openedFromArchive);
  EXPECT_EQ(readThrough("texture/disk.dds"), "disk");  // open falls back to the disk...
  EXPECT_FALSE(openedFromArchive);
  EXPECT_FALSE(m_manager->exists("texture/disk.dds"));  // ...exists does not
  EXPECT_TRUE(m_manager->exists("texture/a.dds"));
  EXPECT_EQ(readThrough("texture/none.dds"), "<none>");
  EXPECT_FALSE(openedFromArchive);
  EXPECT_EQ(m_manager->open("", FCOpenExisting, FARead, 0), nullptr);
  EXPECT_FALSE(m_manager->exists(""));

  // A create never asks the archives.
  IStream* created = m_manager->open("texture/a.dds", FCCreateAlways, FAWrite, 0);
  ASSERT_NE(created, nullptr);
  created->release();
  EXPECT_FALSE(openedFromArchive);
  EXPECT_EQ(readDiskFile("texture/a.dds"), "");
}

TEST_F(FileManagerTest, MergeDirectoriesAreTriedInListOrder) {
  writeDiskFile("modB/x.con", "B");
  writeDiskFile("modC/x.con", "C");
  writeDiskFile("modA/y.con", "A");
  m_manager->setMergeDirectories({"modA", "modB"});
  m_manager->addMergeDirectory("modC");
  EXPECT_EQ(readThrough("x.con"), "B");
  EXPECT_EQ(readThrough("y.con"), "A");
  EXPECT_TRUE(m_manager->exists("x.con"));
  writeDiskFile("x.con", "root");
  EXPECT_EQ(readThrough("x.con"), "root");
}

// A mod's hand-written folder and the build's copy of what it makes: each
// archive mounts from the first folder that holds it, once.
TEST_F(FileManagerTest, ArchivesMountFromTheFirstCandidateFolderThatHoldsThem) {
  ASSERT_TRUE(writeFlatArchive("mods/M/Archives/menu.tsa", {{"menu/a.txt", "own"}}, false));
  ASSERT_TRUE(writeFlatArchive("made/mods/M/Archives/menu.tsa", {{"menu/a.txt", "made"}, {"menu/b.txt", "b"}}, false));
  ASSERT_TRUE(writeFlatArchive("made/mods/M/Archives/font.tsa", {{"font/f.txt", "font"}}, false));
  ASSERT_TRUE(writeFlatArchive("mods/M/Archives/Levels/L1.tsa", {{"Levels/L1/s.con", "own level"}}, false));
  ASSERT_TRUE(writeFlatArchive("made/mods/M/Archives/Levels/L1.tsa", {{"Levels/L1/s.con", "made level"}}, false));
  ASSERT_TRUE(writeFlatArchive("made/mods/M/Archives/Levels/L1/Maps.tsa", {{"Levels/L1/Maps/m.raw", "map"}}, false));
  writeDiskFile("made/mods/M/Lexicon.dat", "made lexicon");
  writeDiskFile("mods/M/Own.dat", "own");
  m_manager->setMergeDirectories({m_root + "/made"});

  EXPECT_TRUE(m_manager->mountArchive("mods/M/Archives/", "menu.tsa"));
  EXPECT_TRUE(m_manager->mountArchive("mods/M/Archives/", "font.tsa"));
  EXPECT_FALSE(m_manager->mountArchive("mods/M/Archives/", "missing.tsa"));
  EXPECT_TRUE(m_manager->mountArchiveDirectory("mods/M/Archives/", "Levels/"));
  EXPECT_EQ(m_manager->getMount("menu")->size(), 1u);
  EXPECT_EQ(m_manager->getMount("Levels/L1")->size(), 1u);
  EXPECT_EQ(readThrough("menu/a.txt"), "own");
  EXPECT_EQ(readThrough("menu/b.txt"), "<none>");
  EXPECT_EQ(readThrough("font/f.txt"), "font");
  EXPECT_EQ(readThrough("Levels/L1/s.con"), "own level");
  EXPECT_EQ(readThrough("Levels/L1/Maps/m.raw"), "map");

  EXPECT_EQ(m_manager->findOnDisk("mods/M/Lexicon.dat"), m_root + "/made/mods/M/Lexicon.dat");
  EXPECT_EQ(m_manager->findOnDisk("mods/M/Own.dat"), "mods/M/Own.dat");
  EXPECT_EQ(m_manager->findOnDisk("mods/M/None.dat"), "mods/M/None.dat");
}

TEST_F(FileManagerTest, ListingAMountedDirectoryGivesTheArchivesItems) {
  ASSERT_TRUE(writeFlatArchive("Archives/menu_001.tsa", {{"menu/a.txt", "1"}, {"menu/c.txt", "3"}}, false));
  ASSERT_TRUE(writeFlatArchive("Archives/menu.tsa", {{"menu/a.txt", "x"}, {"menu/b.txt", "2"}}, false));
  writeDiskFile("menu/disk.txt", "d");
  writeDiskFile("other/o.txt", "o");
  ASSERT_TRUE(m_manager->mountArchive("Archives", "menu_001.tsa"));
  ASSERT_TRUE(m_manager->mountArchive("Archives", "menu.tsa"));
  std::vector<FileInfo> items{FileInfo{}};
  EXPECT_EQ(m_manager->listDirectory("menu", false, items), 3u);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "a.txt");
  EXPECT_EQ(items[1].name, "c.txt");
  EXPECT_EQ(items[2].name, "b.txt");
  EXPECT_EQ(m_manager->listDirectory("other\\", false, items), 1u);
  EXPECT_EQ(items[0].name, "o.txt");
  items.assign(2, FileInfo{});
  EXPECT_EQ(m_manager->listDirectory("", false, items), 0u);
  EXPECT_EQ(items.size(), 2u);
  FileInfo info;
  EXPECT_TRUE(m_manager->getFileInfo("menu/c.txt", info));
  EXPECT_EQ(info.name, "menu/c.txt");
  EXPECT_TRUE(m_manager->getFileInfo("other/o.txt", info));  // loose files too
  EXPECT_EQ(info.size, 1u);
}

// The archive keeps the entries below the directory the file manager mounts it
// on, wherever the folder it is mounted from lies.
TEST_F(FileManagerTest, ArchivesServeTheirEntriesWhateverFolderTheyLieIn) {
  const struct {
    const char* base;
    const char* name;
    const char* entry;
  } cases[] = {
      {"mods/x/Archives", "objects.tsa", "objects/a.con"},
      {"data", "objects.tsa", "objects/b.con"},
      {"archives/old/Archives", "levels/harbour_1.tsa", "levels/harbour/c.con"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFlatArchive(std::string(c.base) + "/" + c.name, {{c.entry, c.base}}, true));
    EXPECT_TRUE(m_manager->mountArchive(c.base, c.name)) << c.base;
  }
  for (const auto& c : cases) EXPECT_EQ(readThrough(c.entry), c.base) << c.base;
  EXPECT_FALSE(logged("outside its mount path"));
}

TEST_F(FileManagerTest, MountDirectoriesAndRefusedMounts) {
  const std::pair<const char*, const char*> cases[] = {
      {"texture_001.tsa", "texture"},   {"levels/harbour.tsa", "levels/harbour"}, {"level_2x.tsa", "level"},
      {"dir_1/objects.tsa", "dir_1/objects"}, {"menu_x.tsa", "menu_x"}, {"a\\b_1\\c_7.tsa", "a/b_1/c"},
  };
  for (const auto& [name, directory] : cases) EXPECT_EQ(archiveMountDirectory(name), directory) << name;

  ASSERT_TRUE(writeFlatArchive("Archives/dir_1/objects.tsa", {{"dir_1/objects/a.con", "a"}}, false));
  EXPECT_TRUE(m_manager->mountArchive("Archives", "dir_1/objects.tsa"));
  EXPECT_NE(m_manager->getMount("dir_1/objects"), nullptr);
  EXPECT_EQ(readThrough("dir_1/objects/a.con"), "a");
  EXPECT_FALSE(m_manager->mountArchive("Archives", "x.ts"));
  EXPECT_FALSE(m_manager->mountArchive("Archives", "x.zip"));
  EXPECT_FALSE(m_manager->mountArchive("Archives", "missing.tsa"));
  EXPECT_FALSE(m_manager->mountArchive("Archives", ".tsa"));
  EXPECT_EQ(m_manager->getExtensionList(), "TSA ");
}

TEST_F(FileManagerTest, MountArchiveDirectoryMountsEveryArchiveBelowIt) {
  ASSERT_TRUE(writeFlatArchive("base/Archives/levels/harbour.tsa", {{"levels/harbour/init.con", "h"}}, true));
  ASSERT_TRUE(writeFlatArchive("base/Archives/levels/dunes.tsa", {{"levels/dunes/init.con", "d"}}, true));
  EXPECT_TRUE(m_manager->mountArchiveDirectory("base/Archives", "levels"));
  EXPECT_EQ(readThrough("levels/harbour/init.con"), "h");
  EXPECT_EQ(readThrough("levels/dunes/init.con"), "d");
  m_manager->unmountAll();
  EXPECT_EQ(readThrough("levels/dunes/init.con"), "<none>");
}

TEST_F(FileManagerTest, NormalisedMountLookup) {
  const std::pair<const char*, const char*> cases[] = {
      {"a//b///c/", "a/b/c/"}, {"/a/b/", "a/b/"}, {"a/b/../c/", "a/c/"}, {"b/../c/", "c/"}, {"/", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FileManager::normaliseDirectory(in), out) << in;
  EXPECT_EQ(FileManager::candidateDirectory("Objects\\Tanks\\x.con"), "Objects/Tanks/");
  EXPECT_EQ(FileManager::candidateDirectory("x.con"), "");
}

TEST_F(FileManagerTest, PathOverloadsAndArchiveDirectories) {
  EXPECT_TRUE(m_manager->addPathOverload("/", "mods\\x"));
  EXPECT_TRUE(m_manager->removePathOverload("/", "mods/x/"));
  EXPECT_FALSE(m_manager->removePathOverload("/", "mods/x/"));
  EXPECT_FALSE(m_manager->removeArchiveDirectory("anything"));
}

TEST_F(FileManagerTest, PassesFileOperationsToTheFileSystem) {
  EXPECT_TRUE(m_manager->writeFile("w/a.txt", "abc", 3, false));
  EXPECT_FALSE(m_manager->writeFile("w/a.txt", "abc", 3, false));
  EXPECT_TRUE(m_manager->copyFile("w/a.txt", "w/b.txt", true));
  EXPECT_FALSE(m_manager->copyFile("w/a.txt", "w/b.txt", true));
  EXPECT_FALSE(m_manager->moveFile("w/a.txt", "w/b.txt"));
  EXPECT_TRUE(m_manager->moveFile("w/a.txt", "w/c.txt"));
  char buffer[8];
  uint32_t got = 0;
  EXPECT_TRUE(m_manager->readFile("W/C.TXT", buffer, 8, got));
  EXPECT_EQ(std::string(buffer, got), "abc");
  EXPECT_TRUE(m_manager->deleteFile("w/c.txt"));
  EXPECT_FALSE(m_manager->exists("w/c.txt"));
  std::string full = "w/../q";
  EXPECT_TRUE(m_manager->getFullPath(full));
  EXPECT_EQ(full, m_root + "/q");
  EXPECT_EQ(m_manager->getFileSystem(), m_fileSystem);
}

TEST_F(FileManagerTest, StreamHolderReadsLinesThroughTheGlobalManager) {
  writeDiskFile("s.con", "\nfirst\nsecond");
  g_fileManager = m_manager;
  StreamHolder holder;
  ASSERT_TRUE(holder.open("S.con", FCOpenExisting, FARead, 0));
  std::string line;
  EXPECT_FALSE(holder.readLine(line, '\n'));  // an empty line looks like the end
  EXPECT_TRUE(holder.readLine(line, '\n'));
  EXPECT_EQ(line, "first");
  EXPECT_TRUE(holder.readLine(line, '\n'));
  EXPECT_EQ(line, "second");
  EXPECT_FALSE(holder.readLine(line, '\n'));
  EXPECT_FALSE(holder.open("missing.con", FCOpenExisting, FARead, 0));
  EXPECT_FALSE(holder.isValid());
  g_fileManager = nullptr;
}

}  // namespace
