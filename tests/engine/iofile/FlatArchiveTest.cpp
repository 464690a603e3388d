#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <cstring>
#include <filesystem>

#include "IoFileTestSupport.h"
#include "engine/core/BuildProfile.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"
#include "tests/common/MemoryFileManager.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using namespace orka::tes2::io::test;

namespace {

uint32_t le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

std::string readAll(IStream* stream) {
  std::string data(stream->getSize(), '\0');
  uint32_t got = data.empty() ? 0 : stream->read(data.data(), static_cast<uint32_t>(data.size()));
  data.resize(got);
  return data;
}

class FlatArchiveTest : public FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    g_fileManager = m_manager;
  }
  void TearDown() override {
    g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }
  // Opens an archive directly (game profile unless switched).
  FlatArchive* openArchive(const std::string& name) {
    IFileSystem* opened = m_handler->openArchive(path(name), m_fileSystem, 0, "");
    return opened ? static_cast<FlatArchive*>(static_cast<IArchive*>(opened)) : nullptr;
  }
};

TEST_F(FlatArchiveTest, PackedFolderReadsBackByteExactThroughTheFileManager) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.con", "run b\n"},
      {"big.bin", makeData(70000, 1)},
      {"empty.txt", ""},
      {"tanks/Tiger.con", makeData(32768, 2)},
      {"tanks/deep/x.dat", makeData(100000, 3)},
  };
  for (const auto& [name, data] : files) writeDiskFile("loose/" + name, data);
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed);
    std::string archive = compressed ? "mod/Archives/objects.tsa" : "mod2/Archives/objects.tsa";
    ASSERT_TRUE(packFolder(path("loose"), path(archive), "objects/", compressed));
    EXPECT_EQ(getBuildProfile(), BuildProfile::Game);
    m_manager->unmountAll();
    ASSERT_TRUE(m_manager->mountArchive(path(compressed ? "mod/Archives" : "mod2/Archives"), "objects.tsa"));
    for (const auto& [name, data] : files) {
      StreamHolder holder;
      ASSERT_TRUE(holder.open("objects/" + name, FCOpenExisting, FARead, 0)) << name;
      EXPECT_TRUE(openedFromArchive);
      EXPECT_EQ(readAll(holder.get()), data) << name;
      EXPECT_TRUE(m_manager->exists("Objects\\" + name)) << name;
    }
  }
  for (const std::string& message : messages()) ADD_FAILURE() << message;
}

TEST_F(FlatArchiveTest, CompressedEntryIsStoredInBlocksThatLzoReadsDirectly) {
  std::string data = makeData(70000, 7);
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/big.bin", data}}, true));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  const FlatEntryRecord* entry = archive->findEntry("objects/big.bin");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->size, 70000u);
  EXPECT_EQ(archive->getStoredSize("objects/big.bin"), entry->storedSize);

  std::string file = readDiskFile("Archives/objects.tsa");
  ASSERT_EQ(le32(file, entry->offset), 3u);
  const uint32_t expectedSizes[3] = {32768, 32768, 4464};
  uint32_t compressedTotal = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(le32(file, entry->offset + 4 + 12 * i + 4), expectedSizes[i]);
    EXPECT_EQ(le32(file, entry->offset + 4 + 12 * i + 8), compressedTotal);
    compressedTotal += le32(file, entry->offset + 4 + 12 * i);
  }
  EXPECT_EQ(entry->storedSize, 4 + 12 * 3 + compressedTotal);

  // The second block, cut out of the file, decompresses with the library alone.
  ASSERT_EQ(lzo_init(), LZO_E_OK);
  uint32_t csize = le32(file, entry->offset + 4 + 12);
  uint32_t position = le32(file, entry->offset + 4 + 12 + 8);
  std::string block = file.substr(entry->offset + 4 + 36 + position, csize);
  std::vector<unsigned char> out(32768);
  lzo_uint outLength = out.size();
  ASSERT_EQ(lzo1x_decompress(reinterpret_cast<const unsigned char*>(block.data()), block.size(), out.data(),
                             &outLength, nullptr),
            LZO_E_OK);
  ASSERT_EQ(outLength, 32768u);
  EXPECT_EQ(std::memcmp(out.data(), data.data() + 32768, 32768), 0);

  // Ten bytes at 32,760 come from the first block and the second.
  IStream* stream = archive->open("objects/big.bin", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->seek(SOBegin, 32760));
  char bytes[10];
  ASSERT_EQ(stream->read(bytes, 10), 10u);
  EXPECT_EQ(std::string(bytes, 10), data.substr(32760, 10));
  EXPECT_EQ(stream->tell(), 32770u);
  EXPECT_TRUE(stream->seek(SOEnd, -4));
  EXPECT_EQ(stream->read(bytes, 10), 4u);
  EXPECT_FALSE(stream->seek(SOEnd, 1));
  EXPECT_TRUE(logged("Seek failed, origin: 2, offset: 1"));
  IBasicStream* copy = stream->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->bytesLeft(), 70000u);
  copy->release();
  stream->release();
  archive->release();
}

TEST_F(FlatArchiveTest, FileListBesideTheArchiveHasItsLayout) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/menu.tsa"), {{"menu/b.txt", "12345"}, {"menu/A.txt", ""}}, false));
  EXPECT_EQ(readDiskFile("Archives/menu.lst"),
            "File List:\n=====================================\nmenu/A.txt, 0 bytes\nmenu/b.txt, 5 bytes\n");
  std::string data = makeData(40000, 3);
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/x.bin", data}}, true));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  uint32_t stored = archive->getStoredSize("objects/x.bin");
  archive->release();
  EXPECT_EQ(readDiskFile("Archives/objects.lst"), "File List:\n=====================================\nobjects/x.bin, " +
                                                      std::to_string(stored) + " / 40000 bytes \n");
}

TEST_F(FlatArchiveTest, HeaderAndDirectoryLayout) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/menu.tsa"), {{"menu/a.txt", "hello"}}, false));
  std::string file = readDiskFile("Archives/menu.tsa");
  ASSERT_GE(file.size(), 156u + 5);
  uint32_t directory = le32(file, 0);
  EXPECT_EQ(directory, 161u);
  EXPECT_EQ(le32(file, 4), 0u);
  EXPECT_EQ(file.substr(156, 5), "hello");
  EXPECT_EQ(le32(file, directory), 1u);
  EXPECT_EQ(le32(file, directory + 4), 10u);
  EXPECT_EQ(file.substr(directory + 8, 10), "menu/a.txt");
  size_t record = directory + 18;
  EXPECT_EQ(le32(file, record), 5u);       // stored size
  EXPECT_EQ(le32(file, record + 4), 5u);   // size
  EXPECT_EQ(le32(file, record + 8), 156u); // offset
  EXPECT_EQ(le32(file, record + 24), 0u);  // freed records
  EXPECT_EQ(file.size(), record + 28);
}

TEST_F(FlatArchiveTest, DirectoryCutShortKeepsTheEntriesReadBefore) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"),
                               {{"objects/a.con", "aaa"}, {"objects/b.con", "bbbb"}, {"objects/c.con", "cc"}}, true));
  std::string file = readDiskFile("Archives/objects.tsa");
  uint32_t directory = le32(file, 0);
  // Count, then "objects/a.con" (4 + 13) and its record (24), then a piece of the second name.
  writeDiskFile("Archives/objects.tsa", file.substr(0, directory + 4 + 17 + 24 + 6));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->entryCount(), 1u);
  EXPECT_TRUE(logged("damaged directory, 1 entries kept"));
  IStream* stream = archive->open("objects/a.con", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(readAll(stream), "aaa");
  stream->release();
  EXPECT_EQ(archive->open("objects/b.con", FCOpenExisting, FARead, 0), nullptr);
  archive->release();
}

TEST_F(FlatArchiveTest, DamagedFilesAreRefusedWithAMessage) {
  std::string good;
  {
    ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/a.bin", makeData(50000, 4)}}, true));
    good = readDiskFile("Archives/objects.tsa");
  }
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
    bool opens;
    const char* message;
  };
  const uint32_t directory = le32(good, 0);
  auto put32 = [](std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  const Case cases[] = {
      {"a 100-byte file", [](std::string s) { return s.substr(0, 100); }, false, "too short for its header"},
      {"directory offset past the end",
       [&](std::string s) { put32(s, 0, 0x7ffffff0); return s; }, true, "damaged directory, 0 entries kept"},
      {"name length of a million",
       [&](std::string s) { put32(s, directory + 4, 1000000); return s; }, true, "damaged directory"},
      {"entry count of four billion",
       [&](std::string s) { put32(s, directory, 0xffffffff); return s; }, true, "damaged directory, 1 entries"},
      {"entry data past the directory",
       [&](std::string s) { put32(s, directory + 8 + 13 + 8, directory); return s; }, true, "beyond the data area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeDiskFile("Archives/objects.tsa", c.damage(good));
    FlatArchive* archive = openArchive("Archives/objects.tsa");
    EXPECT_EQ(archive != nullptr, c.opens);
    EXPECT_TRUE(logged(c.message)) << (messages().empty() ? "" : messages().back());
    if (archive) archive->release();
  }
}

TEST_F(FlatArchiveTest, DamagedBlocksEndTheReadWithoutOverreading) {
  std::string data = makeData(70000, 5);
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/a.bin", data}}, true));
  std::string good = readDiskFile("Archives/objects.tsa");
  FlatArchive* probe = openArchive("Archives/objects.tsa");
  ASSERT_NE(probe, nullptr);
  uint32_t offset = probe->findEntry("objects/a.bin")->offset;
  probe->release();
  auto put32 = [](std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool opens;
    uint32_t readable;
  } cases[] = {
      {"block count beyond the entry", [&](std::string& s) { put32(s, offset, 100000); }, false, 0},
      {"compressed size beyond the entry", [&](std::string& s) { put32(s, offset + 4 + 12, 0x7fffffff); }, false, 0},
      {"block larger than 32 KB", [&](std::string& s) { put32(s, offset + 4 + 4, 40000); }, false, 0},
      {"garbage in the second block", [&](std::string& s) {
         uint32_t position = le32(s, offset + 4 + 12 + 8);
         for (int i = 0; i < 64; ++i) s[offset + 40 + position + i] = static_cast<char>(0xff);
       }, true, 32768},
  };
  // A disk file is decoded in place from its mapping; a stream that cannot be
  // mapped has its blocks read into the entry stream.
  for (bool mapped : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mapped ? ", mapped" : ", read"));
      std::string file = good;
      c.damage(file);
      orka::test::MemoryFileManager memory;
      memory.add("Archives/objects.tsa", file);
      writeDiskFile("Archives/objects.tsa", file);
      IFileSystem* opened = mapped ? m_handler->openArchive(path("Archives/objects.tsa"), m_fileSystem, 0, "")
                                   : m_handler->openArchive("Archives/objects.tsa", &memory, 0, "");
      ASSERT_NE(opened, nullptr);
      IStream* stream = opened->open("objects/a.bin", FCOpenExisting, FARead, 0);
      EXPECT_EQ(stream != nullptr, c.opens);
      if (stream) {
        std::string out(70000, '\0');
        uint32_t got = stream->read(out.data(), 70000);
        EXPECT_EQ(got, c.readable);
        EXPECT_EQ(out.substr(0, got), data.substr(0, got));
        stream->release();
      }
      opened->release();
    }
  }
}

TEST_F(FlatArchiveTest, StoredEntriesNeverReadPastTheirSize) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/a.txt", "AAAA"}, {"objects/b.txt", "BBBB"}},
                               false));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  char buffer[64] = {};
  uint32_t got = 0;
  EXPECT_TRUE(archive->readFile("objects/a.txt", buffer, sizeof(buffer), got));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 8), std::string("AAAA\0\0\0\0", 8));
  IStream* stream = archive->open("/objects//x/../a.txt", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->read(buffer, 64), 4u);
  EXPECT_EQ(stream->read(buffer, 64), 0u);
  stream->release();
  archive->release();
}

TEST_F(FlatArchiveTest, EntryOutsideItsMountPathIsRefusedAndTheRestStays) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/a.con", "a"}, {"menu/evil.con", "b"}}, false));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(archive->exists("objects/a.con"));
  EXPECT_FALSE(archive->exists("menu/evil.con"));
  EXPECT_TRUE(logged("entry menu/evil.con lies outside its mount path objects/"));
  archive->release();
}

TEST_F(FlatArchiveTest, MountPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"Archives/objects.tsa", "objects/"},
      {"mods/x/Archives/kestal/levels/Harbour_12.tsa", "kestal/levels/Harbour/"},
      {"Archives/menu_x.tsa", "menu_x/"},
      {"Archives/dir_1/objects.tsa", "dir_1/objects/"},
      {"mods\\x\\Archives\\texture_001.tsa", "texture/"},
  };
  for (const auto& [archive, mount] : cases) EXPECT_EQ(FlatArchive::mountPathOf(archive), mount) << archive;
  EXPECT_EQ(FlatArchive::normaliseName("/a//b/../c.con"), "a/c.con");
  EXPECT_EQ(FlatArchive::normaliseName("a\\b.con"), "a/b.con");
}

TEST_F(FlatArchiveTest, AlignmentPadsWithDE) {
  setBuildProfile(BuildProfile::Launcher);
  IFileSystem* opened = m_handler->openArchive(path("Archives/objects.tsa"), m_fileSystem, 1, "");
  ASSERT_NE(opened, nullptr);
  auto* archive = static_cast<FlatArchive*>(static_cast<IArchive*>(opened));
  // The flat archive's own operations are reached through its interface id.
  auto* face = queryAs<IFlatArchive>(opened, IID_IFlatArchive);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getArchiveHandler(), m_handler);
  const std::pair<uint32_t, uint32_t> alignments[] = {{1, 2}, {2048, 4096}, {3000, 4096}, {0, 0}};
  for (auto [asked, effective] : alignments) {
    face->setAlignment(asked);
    EXPECT_EQ(archive->getAlignment(), effective) << asked;
  }
  std::string first(5000 - 156, 'x');
  ASSERT_TRUE(archive->writeFile("objects/a", first.data(), static_cast<uint32_t>(first.size()), true));
  archive->setAlignment(2048);
  ASSERT_TRUE(archive->writeFile("objects/b", "yy", 2, true));
  EXPECT_EQ(archive->findEntry("objects/b")->offset, 8192u);
  // Writing a name again appends new data; removing keeps the record among the freed ones.
  ASSERT_TRUE(archive->writeFile("objects/b", "zzz", 3, true));
  EXPECT_EQ(archive->findEntry("objects/b")->offset, 8192u + 4096u);
  EXPECT_TRUE(archive->deleteFile("objects/a"));
  EXPECT_EQ(archive->freedCount(), 1u);
  opened->release();
  setBuildProfile(BuildProfile::Game);
  std::string file = readDiskFile("Archives/objects.tsa");
  EXPECT_EQ(file.substr(5000, 3192), std::string(3192, '\xDE'));
  FlatArchive* reread = openArchive("Archives/objects.tsa");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->entryCount(), 1u);
  EXPECT_EQ(reread->freedCount(), 1u);
  char buffer[8];
  uint32_t got = 0;
  EXPECT_TRUE(reread->readFile("objects/b", buffer, 8, got));
  EXPECT_EQ(std::string(buffer, got), "zzz");
  reread->release();
}

TEST_F(FlatArchiveTest, GameBuildNeitherCreatesArchivesNorEntries) {
  EXPECT_EQ(m_handler->openArchive(path("Archives/new.tsa"), m_fileSystem, 1, ""), nullptr);
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/a.con", "a"}}, false));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->open("objects/b.con", FCCreateAlways, FAWrite, 0), nullptr);
  EXPECT_FALSE(archive->writeFile("objects/b.con", "b", 1, true));
  archive->release();
}

TEST_F(FlatArchiveTest, EntryWriterCollectsAndWritesOnRelease) {
  setBuildProfile(BuildProfile::Launcher);
  IFileSystem* opened = m_handler->openArchive(path("Archives/objects.tsa"), m_fileSystem, 1, "");
  ASSERT_NE(opened, nullptr);
  IStream* writer = opened->open("objects/w.con", FCCreateAlways, FAWrite, 0);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->write("hello", 5), 5u);
  EXPECT_FALSE(writer->canRead());
  writer->release();
  EXPECT_TRUE(opened->exists("objects/w.con"));
  opened->release();
  setBuildProfile(BuildProfile::Game);
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  char buffer[8];
  uint32_t got = 0;
  EXPECT_TRUE(archive->readFile("objects/w.con", buffer, 8, got));
  EXPECT_EQ(std::string(buffer, got), "hello");
  archive->release();
}

TEST_F(FlatArchiveTest, ListingAndInfo) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"),
                               {{"objects/a.con", "1"}, {"objects/tanks/b.con", "22"}, {"objects/tanks/c.con", "333"}},
                               true));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  std::vector<FileInfo> items;
  EXPECT_EQ(archive->listDirectory("objects/", false, items), 2u);
  EXPECT_EQ(items[0].name, "a.con");
  EXPECT_EQ(items[1].name, "tanks");
  EXPECT_TRUE(items[1].isDirectory);
  EXPECT_EQ(archive->listDirectory("OBJECTS/", true, items), 3u);
  EXPECT_EQ(items[2].name, "tanks/c.con");
  EXPECT_EQ(items[2].size, 3u);
  FileInfo info;
  EXPECT_TRUE(archive->getFileInfo("objects\\tanks\\b.con", info));
  EXPECT_EQ(info.name, "objects\\tanks\\b.con");
  EXPECT_EQ(info.size, 2u);
  EXPECT_FALSE(archive->getFileInfo("objects/none", info));
  EXPECT_TRUE(archive->setFileTime("objects/a.con", 1234));
  EXPECT_TRUE(archive->getFileInfo("objects/a.con", info));
  EXPECT_EQ(info.lastWriteTime, 1234u);
  std::string full = "x";
  EXPECT_TRUE(archive->getFullPath(full));
  EXPECT_EQ(full, path("Archives/objects.tsa"));
  archive->release();
}

TEST_F(FlatArchiveTest, ClosedArchiveFileReopensForTheNextEntryStream) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/objects.tsa"), {{"objects/a.con", "abc"}}, true));
  FlatArchive* archive = openArchive("Archives/objects.tsa");
  ASSERT_NE(archive, nullptr);
  IStream* open = archive->open("objects/a.con", FCOpenExisting, FARead, 0);
  archive->closeFile();  // pending while the stream lives
  char buffer[3];
  EXPECT_EQ(open->read(buffer, 3), 3u);
  open->release();
  IStream* again = archive->open("objects/a.con", FCOpenExisting, FARead, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(readAll(again), "abc");
  again->release();
  archive->release();
}

}  // namespace
