#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/SavedDisplayMode.h"
#include "engine/iofile/Win32FileSystem.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

class SavedDisplayMode : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.ok());
    files = new tes2::io::Win32FileSystem();
  }
  void TearDown() override {
    if (files) files->release();
  }

  // A 148-byte record for 1024 x 768, made with xxd as a saved mode would be.
  bool writeRecord(size_t bytes) {
    std::string hex(148 * 2, '0');
    hex.replace(108 * 2, 8, "00040000");
    hex.replace(112 * 2, 8, "00030000");
    m_dir.write("mode.hex", hex.substr(0, bytes * 2) + "\n");
    std::filesystem::create_directories(m_dir.at("cache"));
    std::string command = "xxd -r -p '" + m_dir.at("mode.hex") + "' '" + m_dir.at(c_displayModeFile) + "'";
    return std::system(command.c_str()) == 0;
  }
  bool saved() const { return std::filesystem::exists(m_dir.at(c_displayModeFile)); }

  test::TempDir m_dir{"displaymode"};
  InFolder m_here{m_dir.str()};
  tes2::io::Win32FileSystem* files = nullptr;
};

TEST_F(SavedDisplayMode, FullScreenReadsTheRecordAndDeletesTheFile) {
  if (!writeRecord(148)) GTEST_SKIP() << "xxd is not available";
  restoreSavedDisplayMode(*files, true);
  EXPECT_TRUE(displayModeRestored());
  EXPECT_EQ(savedDisplayMode().width, 1024u);
  EXPECT_EQ(savedDisplayMode().height, 768u);
  EXPECT_FALSE(saved());
}

TEST_F(SavedDisplayMode, WindowedOnlyDeletesTheFile) {
  if (!writeRecord(148)) GTEST_SKIP() << "xxd is not available";
  restoreSavedDisplayMode(*files, false);
  EXPECT_FALSE(displayModeRestored());
  EXPECT_FALSE(saved());
}

TEST_F(SavedDisplayMode, ShortOrMissingFileRestoresNothing) {
  restoreSavedDisplayMode(*files, false);  // clears the flag
  restoreSavedDisplayMode(*files, true);   // no file
  EXPECT_FALSE(displayModeRestored());
  if (!writeRecord(100)) GTEST_SKIP() << "xxd is not available";
  restoreSavedDisplayMode(*files, true);
  EXPECT_FALSE(displayModeRestored());
  EXPECT_FALSE(saved());
}

}  // namespace
}  // namespace orka::ks
