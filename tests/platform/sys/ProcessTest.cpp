// Starting programs and the display-mode record's byte form.
#include <gtest/gtest.h>

#include "platform/sys/DisplayMode.h"
#include "platform/sys/Process.h"

namespace orka::platform {
namespace {

TEST(StartProcess, AMissingProgramOrAnEmptyVectorStartsNothing) {
  EXPECT_FALSE(startProcess({}));
  EXPECT_FALSE(startProcess({""}));
  EXPECT_FALSE(startProcess({"/nonexistent/folder/program", "+game Kestal"}));
  EXPECT_TRUE(startProcess({"/bin/true"}, {"KESTAL_OPTION_password=p"}));
}

TEST(StartProcess, ProgramFolderEndsInASlash) {
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
}

TEST(DisplayModeRecord, WrittenBytesReadBackWithTheModeAtItsOffsets) {
  DisplayModeRecord mode;
  mode.deviceName[0] = 'D';
  mode.size = 148;
  mode.bitsPerPixel = 32;
  mode.width = 1024;
  mode.height = 768;
  mode.displayFlags = 5;
  mode.frequency = 75;
  mode.tail[5] = 0xdeadbeef;
  uint8_t bytes[c_displayModeRecordSize] = {};
  writeDisplayModeRecord(mode, bytes);
  EXPECT_EQ(bytes[104], 32);
  EXPECT_EQ(bytes[108] | bytes[109] << 8, 1024);
  EXPECT_EQ(bytes[112] | bytes[113] << 8, 768);
  EXPECT_EQ(bytes[116], 5);
  EXPECT_EQ(bytes[120], 75);
  EXPECT_EQ(bytes[147], 0xde);
  DisplayModeRecord back;
  ASSERT_TRUE(readDisplayModeRecord(bytes, sizeof bytes, back));
  EXPECT_EQ(back.width, 1024u);
  EXPECT_EQ(back.height, 768u);
  EXPECT_EQ(back.frequency, 75u);
  EXPECT_EQ(back.tail[5], 0xdeadbeefu);
  EXPECT_EQ(back.deviceName[0], 'D');
}

}  // namespace
}  // namespace orka::platform
