#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/Cpuid.h"
#include "platform/sys/DisplayMode.h"
#include "platform/sys/KeyStore.h"
#include "platform/sys/ProcessInfo.h"
#include "tests/common/TempDir.h"

namespace orka::platform {
namespace {

TEST(ComputerName, AtMostFifteenCharactersOfTheHostName) {
  std::string name;
  ASSERT_TRUE(computerName(name));
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_LE(name.size(), c_maxComputerNameLength);
  EXPECT_EQ(name, std::string(host).substr(0, c_maxComputerNameLength));
  EXPECT_EQ(processId(), static_cast<uint32_t>(getpid()));
}

TEST(Cpuid, MissingLeavesAnswerZeroAndLeaveTextsAlone) {
  char text[16] = "untouched";
  // Far above any standard or extended range.
  EXPECT_EQ(cpuidA(0x7ffffff0u), 0u);
  EXPECT_EQ(cpuidD(0xbfffffffu), 0u);
  EXPECT_EQ(cpuidBrand(0xbfffffffu, text), 0u);
  EXPECT_STREQ(text, "untouched");
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_GT(cpuidA(0), 0u);  // the highest standard leaf
  uint64_t first = readTimeStamp();
  EXPECT_GT(readTimeStamp(), first);
#endif
}

// The record is made with xxd from a hex dump, as a real saved mode would be.
TEST(DisplayModeRecord, ReadsFieldsLittleEndianAndRefusesShortRecords) {
  test::TempDir dir("displaymode");
  ASSERT_TRUE(dir.ok());
  std::string hex(148 * 2, '0');
  auto put = [&](size_t offset, const std::string& bytes) { hex.replace(offset * 2, bytes.size(), bytes); };
  put(0, "4b657374");        // "Kest"
  put(104, "20000000");      // 32 bits per pixel
  put(108, "00040000");      // 1024
  put(112, "00030000");      // 768
  put(120, "4b000000");      // 75 Hz
  dir.write("mode.hex", hex + "\n");
  std::string command = "xxd -r -p '" + dir.at("mode.hex") + "' '" + dir.at("mode.dat") + "'";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "xxd is not available";
  std::string bytes = test::readWholeFile(dir.at("mode.dat"));
  ASSERT_EQ(bytes.size(), c_displayModeRecordSize);

  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  DisplayModeRecord record;
  ASSERT_TRUE(readDisplayModeRecord(data, bytes.size(), record));
  EXPECT_EQ(std::string(record.deviceName.data(), 4), "Kest");
  EXPECT_EQ(record.bitsPerPixel, 32u);
  EXPECT_EQ(record.width, 1024u);
  EXPECT_EQ(record.height, 768u);
  EXPECT_EQ(record.frequency, 75u);

  DisplayModeRecord untouched;
  untouched.width = 7;
  EXPECT_FALSE(readDisplayModeRecord(data, bytes.size() - 1, untouched));
  EXPECT_EQ(untouched.width, 7u);
  EXPECT_FALSE(readDisplayModeRecord(nullptr, 148, untouched));
}

TEST(KeyStore, KeepsValuesPerKeyAndRefusesPathsOutsideTheStore) {
  test::TempDir dir("keys");
  ASSERT_TRUE(dir.ok());
  KeyStore store(dir.str());
  std::string value;
  EXPECT_FALSE(store.getValue(c_initiatedKey, "Open", value));
  ASSERT_TRUE(store.setValue(c_initiatedKey, "Open", "1"));
  ASSERT_TRUE(store.setValue(c_initiatedKey, "Mod", "Kestal"));
  ASSERT_TRUE(store.setValue(c_initiatedKey, "Open", "0"));
  // A second store on the same folder (the restarter) sees the values.
  KeyStore other(dir.str());
  ASSERT_TRUE(other.getValue(c_initiatedKey, "Open", value));
  EXPECT_EQ(value, "0");
  ASSERT_TRUE(other.getValue(c_initiatedKey, "Mod", value));
  EXPECT_EQ(value, "Kestal");
  EXPECT_TRUE(other.deleteValue(c_initiatedKey, "Mod"));
  EXPECT_FALSE(store.getValue(c_initiatedKey, "Mod", value));

  for (const char* bad : {"SOFTWARE\\..\\..\\x", "a/b", "", "SOFTWARE\\\\x", "SOFTWARE\\"}) {
    EXPECT_EQ(store.keyFile(bad), "") << bad;
    EXPECT_FALSE(store.setValue(bad, "Open", "1")) << bad;
  }
  EXPECT_FALSE(store.setValue(c_initiatedKey, "a=b", "1"));
  EXPECT_FALSE(store.setValue(c_initiatedKey, "Open", "two\nlines"));
}

TEST(KeyStore, RootComesFromTheConfigFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(KeyStore::defaultRoot(), "/tmp/cfg/kestal/keys");
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace orka::platform
