#include "platform/sys/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <thread>

#include "platform/sys/DirWatch.h"
#include "platform/sys/Event.h"
#include "platform/sys/Path.h"
#include "tests/common/TempDir.h"

using namespace orka::platform;

namespace {

class PlatformFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.ok());
    m_root = m_dir.str();
  }
  void TearDown() override { clearPathCache(); }
  std::string at(const std::string& name) const { return m_dir.at(name); }
  void put(const std::string& name, const std::string& data) const { m_dir.write(name, data); }
  orka::test::TempDir m_dir{"orka-sys"};
  std::string m_root;
};

TEST_F(PlatformFileTest, CreationAndAccessModes) {
  File file;
  EXPECT_FALSE(file.open(at("a"), c_openExisting, c_accessRead));
  EXPECT_TRUE(file.open(at("a"), c_createNew, c_accessWrite));
  uint32_t n = 0;
  EXPECT_TRUE(file.write("hello", 5, n));
  EXPECT_EQ(n, 5u);
  EXPECT_FALSE(file.read(&n, 1, n) && n > 0);  // write-only
  file.close();
  EXPECT_FALSE(file.open(at("a"), c_createNew, c_accessWrite));
  EXPECT_TRUE(file.open(at("a"), c_openAlways, c_accessReadWrite));
  uint64_t size = 0;
  EXPECT_TRUE(file.getSize(size));
  EXPECT_EQ(size, 5u);
  uint64_t position = 0;
  EXPECT_TRUE(file.seek(-2, c_fileEnd, position));
  EXPECT_EQ(position, 3u);
  char buffer[8];
  EXPECT_TRUE(file.read(buffer, 8, n));
  EXPECT_EQ(std::string(buffer, n), "lo");
  EXPECT_FALSE(file.seek(-10, c_fileCurrent, position));
  EXPECT_TRUE(file.open(at("a"), c_createAlways, c_accessReadWrite));
  EXPECT_TRUE(file.getSize(size));
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(file.open(at("a"), 4, c_accessRead));
  EXPECT_FALSE(file.open(at("a"), c_openExisting, 3));
  EXPECT_FALSE(file.open(m_root, c_openExisting, c_accessRead));  // a folder is no file
}

TEST_F(PlatformFileTest, MoveFailsOntoAnExistingTargetAndCopyCanRefuse) {
  put("a", "A");
  put("b", "B");
  EXPECT_FALSE(moveFile(at("a"), at("b")));
  EXPECT_TRUE(copyFile(at("a"), at("c"), true));
  EXPECT_FALSE(copyFile(at("a"), at("c"), true));
  EXPECT_TRUE(copyFile(at("b"), at("c"), false));
  EXPECT_TRUE(moveFile(at("c"), at("d")));
  EXPECT_FALSE(pathExists(at("c")));
  EXPECT_TRUE(deleteFile(at("D")));
  EXPECT_FALSE(deleteFile(at("d")));
  EXPECT_TRUE(createFolder(at("f")));
  EXPECT_FALSE(createFolder(at("F")));  // exists, in another case
  EXPECT_FALSE(deleteFile(at("f")));
  EXPECT_TRUE(isFolder(at("f")));
}

TEST_F(PlatformFileTest, RemoveFolderTakesEverythingBelowButNeverFollowsALink) {
  put("Profiles/Mine/GeneralOptions.con", "x");
  put("Profiles/Mine/Controls/Air.con", "y");
  put("Profiles/Mine/Controls/Deep/More/z.con", "z");
  put("Keep/outside.con", "k");
  std::filesystem::create_directory_symlink(at("Keep"), at("Profiles/Mine/Controls/link"));
  std::filesystem::create_symlink(at("Keep/outside.con"), at("Profiles/Mine/file-link"));

  EXPECT_TRUE(removeFolder(at("profiles/mine/")));  // resolved like every path
  EXPECT_FALSE(pathExists(at("Profiles/Mine")));
  EXPECT_TRUE(isFolder(at("Profiles")));
  EXPECT_EQ(orka::test::readWholeFile(at("Keep/outside.con")), "k");

  // Not a folder: a missing path, a file, a link to a folder, the empty path.
  std::filesystem::create_directory_symlink(at("Keep"), at("keep-link"));
  for (const std::string& path : {at("Profiles/Mine"), at("Keep/outside.con"), at("keep-link"), std::string()})
    EXPECT_FALSE(removeFolder(path)) << path;
  EXPECT_TRUE(pathExists(at("Keep/outside.con")));
}

TEST_F(PlatformFileTest, PathsResolveCaseInsensitively) {
  put("Data/Sub/Foo.CON", "x");
  const std::pair<std::string, std::string> cases[] = {
      {at("data\\sub\\foo.con"), at("Data/Sub/Foo.CON")},
      {at("DATA/SUB/new.txt"), at("Data/Sub/new.txt")},
      {at("data/missing/Foo.con"), at("Data/missing/Foo.con")},
      {at("data//sub/./FOO.con"), at("Data/Sub/./Foo.CON")},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(resolvePath(in), out) << in;
  put("Data/Sub/foo.con", "y");  // an exact match wins over a folded one
  EXPECT_EQ(resolvePath(at("data/sub/foo.con")), at("Data/Sub/foo.con"));
  std::string full;
  EXPECT_TRUE(getFullPath("/a/b/../c/./d", full));
  EXPECT_EQ(full, "/a/c/d");
  EXPECT_TRUE(getFullPath("x\\y", full));
  EXPECT_EQ(full, getCurrentFolder() + "/x/y");
  EXPECT_FALSE(getFullPath("", full));
}

TEST_F(PlatformFileTest, ListingAndTimes) {
  put("l/a.txt", "aa");
  put("l/s/b.txt", "b");
  FileFinder finder;
  ASSERT_TRUE(finder.open(at("L")));
  FindData data;
  std::map<std::string, FindData> found;
  while (finder.next(data)) found[data.name] = data;
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found["a.txt"].size, 2u);
  EXPECT_EQ(found["a.txt"].attributes & c_attributeDirectory, 0u);
  EXPECT_NE(found["s"].attributes & c_attributeDirectory, 0u);
  EXPECT_FALSE(finder.open(at("none")));
  EXPECT_TRUE(findFile(at("l/S/B.TXT"), data));
  EXPECT_EQ(data.name, "b.txt");
  EXPECT_EQ(toFileTime(0, 0), 116444736000000000ull);
  EXPECT_EQ(toFileTime(1, 500), 116444736010000005ull);
}

TEST_F(PlatformFileTest, OverlappedTransfersCompleteThroughTheirEvent) {
  put("o.bin", std::string(10000, 'o'));
  File file;
  ASSERT_TRUE(file.open(at("o.bin"), c_openExisting, c_accessReadWrite));
  AsyncFileIo::hold(true);
  char buffer[100];
  auto op = file.startRead(buffer, 9950, 100);
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->isPending());
  uint32_t got = 0;
  EXPECT_FALSE(op->getResult(false, got));
  AsyncFileIo::hold(false);
  EXPECT_TRUE(op->getResult(true, got));
  EXPECT_EQ(got, 50u);
  EXPECT_FALSE(op->isPending());
  auto write = file.startWrite("zz", 0, 2);
  EXPECT_TRUE(write->wait(Event::c_infinite));
  file.close();  // the transfer kept its own hold on the file
  std::ifstream in(at("o.bin"));
  EXPECT_EQ(in.get(), 'z');
}

TEST(EventTest, ManualAndAutoReset) {
  Event manual(true, false);
  EXPECT_FALSE(manual.wait(0));
  manual.set();
  EXPECT_TRUE(manual.wait(0));
  EXPECT_TRUE(manual.wait(0));
  manual.reset();
  EXPECT_FALSE(manual.isSet());
  Event automatic(false, true);
  EXPECT_TRUE(automatic.wait(0));
  EXPECT_FALSE(automatic.wait(0));
  std::thread setter([&] { automatic.set(); });
  automatic.waitForever();
  setter.join();
}

TEST_F(PlatformFileTest, DirectoryWatchFiltersAndSubtrees) {
  put("w/sub/a.txt", "1");
  DirWatch names;
  ASSERT_TRUE(names.start(at("W"), false, c_changeFileName));
  DirWatch deep;
  ASSERT_TRUE(deep.start(at("w"), true, c_changeLastWrite));
  EXPECT_FALSE(names.isSignalled());
  put("w/sub/a.txt", "2");  // a write below: only the subtree watch sees it
  EXPECT_FALSE(names.isSignalled());
  EXPECT_TRUE(deep.isSignalled());
  EXPECT_TRUE(deep.isSignalled());  // stays signalled until re-armed
  deep.rearm();
  EXPECT_FALSE(deep.isSignalled());
  put("w/new.txt", "n");
  EXPECT_TRUE(names.isSignalled());
  put("w/sub/newdir/x.txt", "x");  // a new folder joins the subtree watch
  deep.isSignalled();
  deep.rearm();
  put("w/sub/newdir/x.txt", "y");
  EXPECT_TRUE(deep.isSignalled());
  DirWatch missing;
  EXPECT_FALSE(missing.start(at("none"), false, c_changeFileName));
  // A NUL byte would cut the name short and watch the folder above, endlessly.
  DirWatch cut;
  EXPECT_FALSE(cut.start(at("w") + std::string("\0sub", 4), true, c_changeLastWrite));
}

}  // namespace
