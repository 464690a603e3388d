#include "engine/iofile/ZipArchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "FsvcTestSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using orka::tes2::test::FolderFileSystem;
using orka::tes2::test::LogCollector;
using orka::tes2::test::runCommand;
using orka::tes2::test::TempDir;

namespace {

std::string readAll(IStream* stream) {
  std::string out(stream->getSize(), '\0');
  stream->seek(SOBegin, 0);
  if (!out.empty()) {
    EXPECT_EQ(stream->read(out.data(), static_cast<uint32_t>(out.size())), out.size());
  }
  return out;
}

std::string shellQuote(const std::string& s) { return "'" + s + "'"; }

// Hand-made ZIP files for damaged and unusual archives.
class ZipBuilder {
 public:
  struct Entry {
    std::string name;
    std::string data;
    uint16_t method = 0;
    // Overrides of what the central directory claims (-1: true value).
    int64_t compressedSize = -1;
    int64_t uncompressedSize = -1;
    int64_t localOffset = -1;
  };
  void add(Entry e) { m_entries.push_back(std::move(e)); }

  std::string build() const {
    std::string out, central;
    for (const Entry& e : m_entries) {
      std::string payload = e.method == 8 ? deflateRaw(e.data) : e.data;
      uint32_t offset = static_cast<uint32_t>(out.size());
      put32(out, 0x04034b50);
      put16(out, 20), put16(out, 0), put16(out, e.method), put32(out, 0), put32(out, 0);
      put32(out, static_cast<uint32_t>(payload.size())), put32(out, static_cast<uint32_t>(e.data.size()));
      put16(out, static_cast<uint16_t>(e.name.size())), put16(out, 0);
      out += e.name + payload;

      put32(central, 0x02014b50);
      put16(central, 20), put16(central, 20), put16(central, 0), put16(central, e.method);
      put32(central, 0), put32(central, 0);
      put32(central, static_cast<uint32_t>(e.compressedSize >= 0 ? e.compressedSize : payload.size()));
      put32(central, static_cast<uint32_t>(e.uncompressedSize >= 0 ? e.uncompressedSize : e.data.size()));
      put16(central, static_cast<uint16_t>(e.name.size())), put16(central, 0), put16(central, 0);
      put16(central, 0), put16(central, 0), put32(central, 0);
      put32(central, static_cast<uint32_t>(e.localOffset >= 0 ? e.localOffset : offset));
      central += e.name;
    }
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, static_cast<uint16_t>(m_entries.size()));
    put16(out, static_cast<uint16_t>(m_entries.size()));
    put32(out, static_cast<uint32_t>(central.size())), put32(out, directoryOffset), put16(out, 0);
    return out;
  }

  static std::string deflateRaw(const std::string& data) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
  }

 private:
  static void put16(std::string& s, uint16_t v) { s += char(v & 0xff), s += char(v >> 8); }
  static void put32(std::string& s, uint32_t v) { put16(s, v & 0xffff), put16(s, v >> 16); }
  std::vector<Entry> m_entries;
};

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_handler = new ZipArchiveHandler();
    m_files = new FolderFileSystem(m_dir.str());
  }
  void TearDown() override {
    m_files->release();
    m_handler->release();
  }
  // Opens an archive below the temp folder; the caller releases it.
  ZipArchive* openZip(const std::string& name) {
    return static_cast<ZipArchive*>(m_handler->openArchive(name, m_files, 0, ""));
  }
  // A folder tree of text, binary and empty files, and an empty folder.
  void makeTree() {
    std::string big;
    for (int i = 0; i < 300000; ++i) big += static_cast<char>((i * 31 + i / 1000) & 0xff);
    m_dir.write("src/pak/readme.txt", "Read me first.\n");
    m_dir.write("src/pak/data/big.bin", big);
    m_dir.write("src/pak/data/sub/x.con", std::string(5000, 'x') + "\nrun y\n");
    m_dir.write("src/pak/empty.txt", "");
    std::filesystem::create_directories(m_dir.path() / "src/pak/folder");
  }
  std::string zipPath(const std::string& name) { return (m_dir.path() / name).string(); }

  TempDir m_dir;
  ZipArchiveHandler* m_handler = nullptr;
  FolderFileSystem* m_files = nullptr;
};

}  // namespace

TEST_F(ZipArchiveTest, EveryEntryEqualsUnzipForStoredAndDeflatedArchives) {
  makeTree();
  for (const char* level : {"-0", "-9"}) {
    SCOPED_TRACE(level);
    std::string name = std::string("t") + level + ".zip";
    int status = -1;
    runCommand("cd " + shellQuote((m_dir.path() / "src").string()) + " && zip -q -r " + level + " " +
                   shellQuote(zipPath(name)) + " pak",
               &status);
    ASSERT_EQ(status, 0);
    std::istringstream listing(runCommand("unzip -Z1 " + shellQuote(zipPath(name))));

    ZipArchive* archive = openZip(name);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->getArchiveHandler(), m_handler);
    int files = 0;
    for (std::string entry; std::getline(listing, entry);) {
      if (entry.back() == '/') {
        EXPECT_FALSE(archive->exists(entry));  // folders are not kept
        continue;
      }
      ++files;
      IStream* stream = archive->open(entry, FCOpenExisting, FARead, 0);
      ASSERT_NE(stream, nullptr) << entry;
      EXPECT_EQ(readAll(stream), runCommand("unzip -p " + shellQuote(zipPath(name)) + " " + shellQuote(entry)))
          << entry;
      stream->release();
    }
    EXPECT_EQ(files, 4);
    EXPECT_EQ(archive->entries().size(), 4u);
    archive->release();
  }
}

TEST_F(ZipArchiveTest, ListsLooksUpWithoutCaseAndRefusesWriting) {
  makeTree();
  m_dir.write("src/PAK/Readme.TXT", "second");
  runCommand("cd " + shellQuote((m_dir.path() / "src").string()) + " && zip -q -r -9 " +
             shellQuote(zipPath("a.pk3")) + " pak PAK");
  ZipArchive* archive = openZip("a.pk3");
  ASSERT_NE(archive, nullptr);

  // Names that differ only in case: the first in the central directory wins.
  IStream* stream = archive->open("Pak\\README.txt", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  std::string first = readAll(stream);
  stream->release();
  EXPECT_TRUE(first == "Read me first.\n" || first == "second");
  EXPECT_EQ(archive->entries().front().name == "pak/readme.txt" ? "Read me first.\n" : "second", first);

  std::vector<FileInfo> items;
  EXPECT_EQ(archive->listDirectory("pak/data", false, items), 1u);
  EXPECT_EQ(items[0].name, "big.bin");
  EXPECT_EQ(items[0].size, 300000u);
  EXPECT_FALSE(items[0].isDirectory);
  EXPECT_EQ(archive->listDirectory("pak\\data\\", true, items), 2u);
  std::vector<std::string> names{items[0].name, items[1].name};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.bin", "sub/x.con"}));

  FileInfo info;
  info.lastWriteTime = 77;
  ASSERT_TRUE(archive->getFileInfo("PAK/DATA/SUB/X.CON", info));
  EXPECT_EQ(info.name, "pak/data/sub/x.con");
  EXPECT_EQ(info.size, 5007u);
  EXPECT_EQ(info.lastWriteTime, 77u);  // times are left alone
  EXPECT_FALSE(archive->getFileInfo("pak/none", info));

  EXPECT_EQ(archive->open("pak/readme.txt", FCOpenExisting, FAWrite, 0), nullptr);
  EXPECT_EQ(archive->open("pak/readme.txt", FCOpenExisting, FAReadWrite, 0), nullptr);
  EXPECT_EQ(archive->open("pak/readme.txt", FCCreateAlways, FARead, 0), nullptr);
  EXPECT_FALSE(archive->writeFile("pak/new.txt", "x", 1, true));
  EXPECT_FALSE(archive->deleteFile("pak/readme.txt"));
  std::string full = "pak/readme.txt";
  EXPECT_FALSE(archive->getFullPath(full));

  // readFile needs room for the whole entry.
  char small[10];
  uint32_t got = 99;
  EXPECT_FALSE(archive->readFile("pak/data/sub/x.con", small, sizeof small, got));
  EXPECT_EQ(got, 0u);
  archive->release();
}

TEST_F(ZipArchiveTest, FoldersOnlyArchiveFailsAndFileWithoutEndRecordIsEmpty) {
  std::filesystem::create_directories(m_dir.path() / "src/a/b");
  runCommand("cd " + shellQuote((m_dir.path() / "src").string()) + " && zip -q -r " +
             shellQuote(zipPath("folders.zip")) + " a");
  LogCollector log;
  EXPECT_EQ(openZip("folders.zip"), nullptr);

  m_dir.write("plain.zip", std::string(100000, 'a'));
  ZipArchive* archive = openZip("plain.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(archive->entries().empty());
  std::vector<FileInfo> items;
  EXPECT_EQ(archive->listDirectory("", true, items), 0u);
  archive->release();

  m_dir.write("tiny.zip", "PK");
  archive = openZip("tiny.zip");
  ASSERT_NE(archive, nullptr);
  archive->release();
  EXPECT_EQ(openZip("missing.zip"), nullptr);
}

TEST_F(ZipArchiveTest, FindsEndRecordBehindLongComment) {
  ZipBuilder builder;
  builder.add({"a.txt", "alpha"});
  std::string zip = builder.build();
  // A 60,000-byte archive comment after the end record.
  zip[zip.size() - 2] = static_cast<char>(60000 & 0xff);
  zip[zip.size() - 1] = static_cast<char>(60000 >> 8);
  zip += std::string(60000, 'c');
  m_dir.write("comment.zip", zip);
  ZipArchive* archive = openZip("comment.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(archive->exists("A.TXT"));
  archive->release();
}

TEST_F(ZipArchiveTest, TruncatedDeflateStreamFailsCleanly) {
  makeTree();
  runCommand("cd " + shellQuote((m_dir.path() / "src").string()) + " && zip -q -r -9 " +
             shellQuote(zipPath("t.zip")) + " pak/data/sub/x.con");
  std::string zip = orka::tes2::test::readWholeFile(zipPath("t.zip"));
  // Claim fewer compressed bytes in the central directory than the stream has.
  size_t central = zip.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  uint32_t compressed = static_cast<uint8_t>(zip[central + 20]) | (static_cast<uint8_t>(zip[central + 21]) << 8);
  ASSERT_GT(compressed, 8u);
  uint32_t shorter = compressed / 2;
  zip[central + 20] = static_cast<char>(shorter & 0xff);
  zip[central + 21] = static_cast<char>((shorter >> 8) & 0xff);
  m_dir.write("cut.zip", zip);

  LogCollector log;
  ZipArchive* archive = openZip("cut.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->open("pak/data/sub/x.con", FCOpenExisting, FARead, 0), nullptr);
  EXPECT_TRUE(log.contains("could not be inflated"));
  std::string buffer(5007, '\0');
  uint32_t got = 1;
  EXPECT_FALSE(archive->readFile("pak/data/sub/x.con", buffer.data(), 5007, got));
  EXPECT_EQ(got, 0u);
  archive->release();
}

TEST_F(ZipArchiveTest, DamagedEntriesAreRefusedWithAMessage) {
  const std::string text = "some text that compresses some text that compresses";
  ZipBuilder builder;
  builder.add({"good.txt", text, 8});
  builder.add({"empty.txt", ""});
  builder.add({"method12.txt", text, 12});
  builder.add({"beyond.txt", text, 0, -1, -1, 0x7fff0000});
  builder.add({"longer.txt", text, 0, -1, 4});           // stored bytes exceed the declared size
  builder.add({"huge.txt", text, 8, -1, 0xfffffff0});    // impossible inflation ratio
  builder.add({"../escape.txt", text});
  builder.add({"/abs.txt", text});
  builder.add({"c:/drive.txt", text});
  m_dir.write("bad.zip", builder.build());

  LogCollector log;
  ZipArchive* archive = openZip("bad.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_TRUE(log.contains("entry \"../escape.txt\" points outside"));
  EXPECT_FALSE(archive->exists("../escape.txt"));
  EXPECT_FALSE(archive->exists("/abs.txt"));
  EXPECT_FALSE(archive->exists("c:/drive.txt"));

  IStream* stream = archive->open("good.txt", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(readAll(stream), text);
  stream->release();

  stream = archive->open("empty.txt", FCOpenExisting, FARead, 0);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->getSize(), 0u);
  stream->release();

  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"method12.txt", "unsupported compression method 12"},
      {"beyond.txt", "lies beyond the end of the file"},
      {"longer.txt", "is larger than its declared size"},
      {"huge.txt", "declares an impossible size"},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(archive->open(c.name, FCOpenExisting, FARead, 0), nullptr) << c.name;
    EXPECT_TRUE(log.contains(c.message)) << c.name;
  }
  archive->release();
}

TEST_F(ZipArchiveTest, DirectoryOffsetBeyondFileFails) {
  ZipBuilder builder;
  builder.add({"a.txt", "alpha"});
  std::string zip = builder.build();
  zip[zip.size() - 6] = static_cast<char>(0x7f);  // high byte of the directory offset
  m_dir.write("far.zip", zip);
  LogCollector log;
  EXPECT_EQ(openZip("far.zip"), nullptr);
  EXPECT_TRUE(log.contains("central directory offset"));
}

TEST(ZipArchiveHandler, AnswersItsInterfacesAndExtensions) {
  auto* handler = new ZipArchiveHandler();
  EXPECT_EQ(handler->getExtensions(), "ZIP PK3");
  EXPECT_FALSE(handler->reserved());
  EXPECT_EQ(handler->queryInterface(IID_IArchiveHandler), handler);
  EXPECT_EQ(handler->queryInterface(IID_IFileSystem), nullptr);
  EXPECT_EQ(handler->openArchive("x.zip", nullptr, 0, ""), nullptr);
  EXPECT_EQ(handler->release(), 0u);
}
